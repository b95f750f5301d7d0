// Binds the commands of this part of the program to their controls.

#include "app/MainForm.h"

namespace quintaro {

void registerTipsHandlers(MainForm&) {}

}  // namespace quintaro
