// The draw update from the maker's draw server: one request per day from the
// day after the newest stored draw up to today; every draw line of an answer
// becomes a record appended to the draw file.

#include <stdexcept>

#include "app/MainForm.h"
#include "app/TextCodec.h"
#include "app/WebServices.h"
#include "draws/DrawLine.h"
#include "draws/DrawService.h"

namespace quintaro {

namespace {

// A request that failed as a transfer (no connection, time-out, proxy refused).
struct TransferError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Message boxes show at most this much of an answer: a server sending
// megabytes must not freeze the window in a box taller than any screen.
constexpr std::size_t kShownLimit = 16 * 1024;

std::string forDisplay(std::string text) {
    if (text.size() > kShownLimit) {
        std::size_t cut = kShownLimit;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        const std::size_t total = text.size();
        text.resize(cut);
        text += "\n… (" + std::to_string(total) + " Bytes)";
    }
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

}  // namespace

void MainForm::NumerantClick() {
    Control& BitBtn1 = form1["BitBtn1"];
    Control& SpeedButton10 = form1["SpeedButton10"];
    Control& SpeedButton8 = form1["SpeedButton8"];
    Control& Button1 = form1["Button1"];
    Control& RichEdit1 = form1["RichEdit1"];
    const std::string caption = "Quintaro";

    BitBtn1.enabled = false;
    SpeedButton10.enabled = false;
    SpeedButton8.visible = true;

    auto endSteps = [&] {
        BitBtn1.enabled = true;
        SpeedButton10.enabled = true;
        SpeedButton8.visible = false;
        Label35.caption = Label29.caption;
        SpeedButton5Click();
    };

    // Processes the lines of one day's answer; false when the update must end.
    // The draws of one answer are written together when its lines are done
    // (also when a later line fails), under the draw file's lock: a day that
    // another program stored meanwhile is not stored twice.
    auto processAnswer = [&](double day, const std::string& body) {
        const std::string text = cp1252ToUtf8(body);
        RichEdit1.items = splitLines(text);
        const std::vector<std::string> lines = RichEdit1.items;
        std::vector<TZiehung> received;
        auto store = [&](bool goOn) {
            if (!received.empty()) noteDrawWrite(DrawFile::addNew(drawFilePath(), received));
            return goOn;
        };
        for (const std::string& line : lines) {
            Datum1 = day;
            ServiceLine p = parseServiceLine(line);
            if (!p.ok) {
                if (day >= today() || p.rest.find(kMessageMarker) != std::string::npos) {
                    store(false);
                    host().messageBox(forDisplay(p.rest), caption, Buttons::Ok);
                    return false;
                }
                store(true);
                host().messageBox(forDisplay(text), caption, Buttons::Ok);
                return true;
            }
            TZiehung z;
            z.Datum = Datum1;
            for (int i = 0; i < 8; ++i) {
                z.Zahlen[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(p.numbers[static_cast<std::size_t>(i)]);
                Zahl[static_cast<std::size_t>(i) + 1] = p.numbers[static_cast<std::size_t>(i)];
            }
            Label29.caption = drawLine(z, 3);
            Label13.caption = "QS: " + std::to_string(z.crossSum());
            Label35.caption = Label29.caption;
            // A file error when they are written ends the update with the
            // error box: going on would leave a gap that no later update fills.
            received.push_back(z);
            aktDatum = z.Datum;
        }
        return store(true);
    };

    try {
        DrawFile::createIfMissing(drawFilePath());
        const std::vector<TZiehung> draws = readDraws();
        const double newest = draws.empty() ? 0 : draws.back().Datum;
        if (newest > 0) setPickerDate(DateTimePicker1, wholeDay(newest));
        setPickerDate(DateTimePicker1, wholeDay(DateTimePicker1.date) + 1);
        aktDatum = wholeDay(DateTimePicker1.date);

        const std::string base = serviceBase(form1["ServerEdit"].text);
        while (wholeDay(DateTimePicker1.date) <= today() && SpeedButton8.visible) {
            const double day = wholeDay(DateTimePicker1.date);
            const HttpRequest request =
                serviceRequest(drawServiceUrl(base, day), ProxyHostEdit.text, ProxyPortEdit.text);
            Button1.enabled = false;
            setStatus(0, "Loading");
            const HttpResponse answer = host().httpGet(request);
            if (!answer.ok) {
                Button1.enabled = true;
                throw TransferError(answer.error.empty() ? "Die Verbindung zum Server ist fehlgeschlagen"
                                                         : answer.error);
            }
            setStatus(0, "Received " + std::to_string(answer.body.size()) + " bytes");
            setStatus(1, "Keine Gewähr für die Richtigkeit der Zahlen!");
            if (answer.status > 200) {
                if (answer.status == 500)
                    setStatus(0, formatDdMmYyyy(day) + " noch nicht da!");
                else
                    setStatus(0, "Failed : " + std::to_string(answer.status) + " " + answer.statusText);
            }
            Button1.enabled = true;
            if (answer.status == 200 && !processAnswer(day, answer.body)) break;
            // A day the picker refuses cannot be requested either.
            if (!setPickerDate(DateTimePicker1, day + 1)) break;
        }
    } catch (...) {
        // Records appended so far stay; the error box follows the end steps.
        endSteps();
        throw;
    }
    endSteps();
}

void MainForm::SpeedButton8Click() { form1["SpeedButton8"].visible = false; }

}  // namespace quintaro
