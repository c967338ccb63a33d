// The conversion run: the whole document into the HTML page.
#include "app/mainform.h"

namespace veltrano {

void TMainForm::ActionEditConvertToHtmlExecute() {}

}  // namespace veltrano
