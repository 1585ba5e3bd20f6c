/*
 * Asks for the width with a fresh dialog each time; any end other than OK gives back the initial
 * width with both flags false.
 */
#include "app/width_dialog_prompt.h"

#include "app/width_dialog.h"
#include "framework/command_ids.h"

WidthAnswer CWidthDialogPrompt::AskWidth(int initialWidth) {
  CWidthDialog dlg;
  dlg.enteredWidth = initialWidth;
  dlg.doNotAskAgain = 0;
  if (dlg.DoModal() != IDOK) return {false, initialWidth, false};
  return {true, dlg.enteredWidth, dlg.doNotAskAgain != 0};
}
