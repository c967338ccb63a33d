// Web view, help, about, uninstall and the window zoom events.
#include "app/mainform.h"

namespace veltrano {

void TMainForm::CreateWinZoom() {}

}  // namespace veltrano
