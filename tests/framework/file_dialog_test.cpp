// File dialog filters: the pairs of the filter string and their Qt form.

#include <gtest/gtest.h>

#include "framework/file_dialog.h"

namespace {

TEST(FileDialog, SplitsTheFilterStringIntoPairs) {
  CFileDialog dlg(true, {}, {}, 0,
                  "All Known Types|*.ans;*.obx;*.xb;*.bin|Ansi Files (*.ans)|*.ans|All Files (*.*)|*.*||");
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(dlg.GetFilters(), (std::vector<P>{{"All Known Types", "*.ans;*.obx;*.xb;*.bin"},
                                              {"Ansi Files (*.ans)", "*.ans"},
                                              {"All Files (*.*)", "*.*"}}));
  // "*.*" would skip names without a dot here, so it becomes "*".
  EXPECT_EQ(dlg.GetQtFilters(), (std::vector<std::string>{"All Known Types (*.ans *.obx *.xb *.bin)",
                                                           "Ansi Files (*.ans)", "All Files (*)"}));
}

TEST(FileDialog, AnEmptyFilterHasNoPairs) {
  EXPECT_TRUE(CFileDialog(false).GetFilters().empty());
  EXPECT_TRUE(CFileDialog(false, {}, {}, 0, "||").GetFilters().empty());
}

}  // namespace
