// The document and file commands.
#include "app/mainform.h"
#include "app/user_interface.h"

namespace veltrano {

// Until the document commands exist nothing can be converted, so there is
// never converted text to save.
int TMainForm::QuerySaveChanges() {
    return AnswerNo;
}

// Loading a file comes with the document commands; until then the window
// starts empty.
void TMainForm::LoadFile(const QString&) {}

int TMainForm::ResetDocument() {
    return 0;
}

}  // namespace veltrano
