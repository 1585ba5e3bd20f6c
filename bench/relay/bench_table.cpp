/*
 * Row and Goal only collect strings; Print lays them out in aligned columns on standard output.
 */
#include "bench_table.h"

#include <algorithm>
#include <cstdio>

namespace {

// Two passes: the first finds the widest cell of each column, the second pads to it plus two
// spaces. A three-letter cell under a six-letter heading gets 6 - 3 + 2 = 5 spaces. Rows may
// differ in length; widths count bytes.
void PrintColumns(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& r : rows)
    for (std::size_t i = 0; i < r.size(); ++i) {
      if (widths.size() <= i) widths.push_back(0);
      widths[i] = std::max(widths[i], r[i].size());
    }
  for (const auto& r : rows) {
    std::string line;
    for (std::size_t i = 0; i < r.size(); ++i) {
      line += r[i];
      // The last cell of a row gets no padding, so lines have no blank tail.
      if (i + 1 < r.size()) line += std::string(widths[i] - r[i].size() + 2, ' ');
    }
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

void CBenchTable::Row(std::string figure, std::string value, std::string baseline, std::string ratio,
                      std::string goal, std::string met) {
  m_rows.push_back({std::move(figure), std::move(value), std::move(baseline), std::move(ratio), std::move(goal),
                    std::move(met)});
}

void CBenchTable::Goal(std::string goal, std::string figures, bool met) {
  m_goals.push_back({std::move(goal), std::move(figures), met ? "PASS" : "FAIL"});
}

void CBenchTable::Print() const {
  // The heading is the first row so that it widens columns too; Row stores its six cells in this
  // order.
  std::vector<std::vector<std::string>> rows{{"figure", "quorvel", "baseline", "ratio", "goal", "met"}};
  rows.insert(rows.end(), m_rows.begin(), m_rows.end());
  std::printf("\n");
  PrintColumns(rows);
  if (m_goals.empty()) return;
  std::vector<std::vector<std::string>> goals{{"goal", "figures", "met"}};
  goals.insert(goals.end(), m_goals.begin(), m_goals.end());
  std::printf("\n");
  PrintColumns(goals);
}
