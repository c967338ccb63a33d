// The snapshot a conversion keeps of the text and marks, and its undo.
#include "app/mainform.h"

namespace veltrano {

// Written with the conversion run; until then there is nothing to keep.
void TMainForm::WriteSnapshot() {}

void TMainForm::ActionEditUndoExecute() {
    EditorUndo();
}

}  // namespace veltrano
