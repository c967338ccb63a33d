// The editor commands, the action states and the editor's keys.
#include "app/editor.h"
#include "app/mainform.h"

namespace veltrano {

void TMainForm::EditorUndo() {
    Editor->undo();
}

}  // namespace veltrano
