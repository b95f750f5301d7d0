Częstość wylosowanych liczb
losowań
Średnia suma

Próg trafień
Od ilu trafień zatrzymać wyszukiwanie?
Znaleziono trafienie w losowaniu z dnia
Szukać dalej?
Znaleziono trafienie
Par
znaleziono
Trójek

Rozkład sum
Średnia
Czwórek
&Zatrzymaj obliczanie







Zakład
Obliczanie zakończone: osiągnięto maksymalną liczbę przebiegów. Zwiększ ją lub złagodź warunki.
Obliczanie zakończone.

Zaległe liczby: liczba losowań od ostatniego wylosowania
Rozkład liczb na bieżącym kuponie
Szczęśliwa liczba
Wpisz swoją szczęśliwą liczbę:
Ustawiono nową szczęśliwą liczbę:
Test wsteczny ustawień na podstawie minionych losowań
Nie udało się przeprowadzić testu.




Od ilu trafień zgłaszać powtórzenie?
Zgodności z wcześniejszymi losowaniami:
Zgodności z następnym losowaniem:
Zgodności z drugim kolejnym losowaniem:
Zgodności z trzecim kolejnym losowaniem:
Liczby pierwsze w losowaniu – na podstawie

Liczby nieparzyste w losowaniu – na podstawie
było nieparzystych
Liczby parzyste w losowaniu – na podstawie
było parzystych
Usunąć wszystkie niezablokowane zakłady?
Usuń zakłady



– nie udało się zapisać pliku.



Które liczby uwzględnić w obliczeniach


















































Ctrl+Z przywraca poprzednie typy.
Poprzednie typy zostały przywrócone.
Usunąć losowanie %1?
Usuń losowanie
Liczba %1 jest w polu %2 i w polu %3. Każda liczba główna może wystąpić tylko raz.
Żaden rząd nie osiągnął %1 lub więcej trafień w żadnym losowaniu.
Typy zapisane w %1
Wyszukiwanie zakończone
Kupon nie zawiera pełnego typu (sześć liczb od 1 do 90).
