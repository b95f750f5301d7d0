// The draw update from the maker's draw server.

#include "app/MainForm.h"

namespace quintaro {

void MainForm::NumerantClick() {
    // The update over HTTP comes with the services' client; until then the
    // history is what the draw file holds.
}

void MainForm::SpeedButton8Click() { form1["SpeedButton8"].visible = false; }

}  // namespace quintaro
