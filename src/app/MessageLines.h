#pragma once
// Message-table lines of texts that were fixed German or English words in the
// windows: dialog titles, status lines of the update, notes of the slip and
// of the written reports, the chart legend. Each user gives the German text as
// its fallback (messageOr), so an older "land" folder still reads well.

namespace quintaro {

enum MessageLine : int {
    kTextSlipLeftOut = 221,     // "Nicht angekreuzt: Tipp %1 – Zahlen über 49 passen nicht auf diesen Schein."
    kTextOpenTipTitle = 222,    // "Tipp laden aus Datei"
    kTextSaveTipTitle = 223,    // "Speichern des Tipps"
    kTextTipFileFilter = 224,   // "Tippdatei"
    kTextEntryTitle = 225,      // "Zahlen der Ziehung eingeben"
    kTextLoading = 226,         // "Lade …"
    kTextReceived = 227,        // "%1 Bytes empfangen"
    kTextNotThereYet = 228,     // "%1 noch nicht da!"
    kTextUpdateStopped = 229,   // "Aktualisierung angehalten. Hinzugefügte Ziehungen: %1"
    kTextNotOpened = 230,       // "Kein Programm zum Öffnen gefunden. Die Datei liegt hier: %1"
    kTextPrimes = 231,          // chart legend "Primzahlen"
    kTextOtherNumbers = 232,    // chart legend "übrige Zahlen"
    // The "Analyse" window.
    kTextAnalyseSnapshot = 233,   // each computation works on the state at its start
    kTextChanceFrom = 234,        // "Ab": the chance back-test's own start date
    kTextChanceSteps = 235,       // "Schritte: %1", counted before the run
    kTextSuperStarMeaning = 236,  // "with SuperStar" is the drawn SuperStar, not the game's prize
    kTextEqualsChance = 237,      // legend of the 100 % line
    kTextMainWindowBusy = 238,    // no computation starts during a command of the main window
};

}  // namespace quintaro
