#pragma once
// The bench's table: a figure of the server beside the baseline's with the ratio, the
// goal it is held to and whether it met it; columns as scripts/bench-report prints them.

#include <string>
#include <vector>

class CBenchTable {
 public:
  void Row(std::string figure, std::string value, std::string baseline, std::string ratio, std::string goal = "-",
           std::string met = "-");
  // A goal of the whole run, listed after the table.
  void Goal(std::string goal, std::string figures, bool met);
  void Print() const;

 private:
  std::vector<std::vector<std::string>> m_rows;
  std::vector<std::vector<std::string>> m_goals;
};
