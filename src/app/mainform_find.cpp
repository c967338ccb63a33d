// The find dialog, Find Next and the editor keys of find mode.
#include "app/mainform.h"

namespace veltrano {

// Find mode comes with the find dialog; until then no key is taken.
bool TMainForm::FindModeKeyDown(QKeyEvent*) {
    return false;
}

}  // namespace veltrano
