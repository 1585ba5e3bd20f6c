#pragma once
// How a binary load asks for the width of the picture: the program answers with the
// width dialog, tests with a script of answers.

struct WidthAnswer {
  bool ok;             // false: the user cancelled
  int width;           // the width entered (meaningful when ok)
  bool doNotAskAgain;  // use this width for every later load of the run
};

class CWidthPrompt {
 public:
  virtual ~CWidthPrompt() = default;
  // Shows the question with initialWidth filled in and the check box cleared.
  virtual WidthAnswer AskWidth(int initialWidth) = 0;
};
