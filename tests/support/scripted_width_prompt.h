#pragma once
// The width question of a binary load, answered from a script; remembers what it was
// asked. With no answer left it fails the test, unless told to answer Cancel.

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "formats/width_prompt.h"

class CScriptedWidthPrompt : public CWidthPrompt {
 public:
  WidthAnswer AskWidth(int initialWidth) override {
    asked.push_back(initialWidth);
    if (answers.empty()) {
      if (!cancelWhenEmpty) ADD_FAILURE() << "asked for a width with no answer left";
      return {false, initialWidth, false};
    }
    WidthAnswer a = answers.front();
    answers.pop_front();
    return a;
  }

  std::deque<WidthAnswer> answers;
  std::vector<int> asked;
  bool cancelWhenEmpty = false;
};
