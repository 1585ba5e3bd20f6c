#pragma once
// Answers the binary format's width question with the width dialog, shown through the
// modal service.

#include "formats/width_prompt.h"

class CWidthDialogPrompt : public CWidthPrompt {
 public:
  WidthAnswer AskWidth(int initialWidth) override;
};
