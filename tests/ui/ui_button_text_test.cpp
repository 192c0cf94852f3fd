// Outside names on buttons, chips, tabs and menu entries: shown as written, never as shortcuts.
#include "ui/ui_button_text.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kordal {
namespace {

TEST(ButtonText, DoublesEveryAmpersandAndLeavesTheRestAsWritten) {
  struct Case {
    const char *outside;
    const char *shown;
  };
  const Case cases[] = {
      {"Rice & Biryani", "Rice && Biryani"},
      {"&Grill", "&&Grill"},
      {"A&&B", "A&&&&B"},
      {"Tea &", "Tea &&"},
      {"<b>Bold</b>", "<b>Bold</b>"},
      {"\xe2\x80\x8f\xd8\xb4\xd8\xa7\xd9\x8a & \xf0\x9f\x8d\x9b",
       "\xe2\x80\x8f\xd8\xb4\xd8\xa7\xd9\x8a && \xf0\x9f\x8d\x9b"},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.outside);
    EXPECT_EQ(buttonText(QString::fromUtf8(c.outside)), QString::fromUtf8(c.shown));
  }
  const QString longName =
      QString(150, QLatin1Char('a')) + QStringLiteral(" & ") + QString(147, QLatin1Char('b'));
  EXPECT_EQ(buttonText(longName).size(), 301);
}

// Every family that reads "&" as a shortcut gets no shortcut from an escaped name.
TEST(ButtonText, NoWidgetFamilyMakesAShortcutOfIt) {
  const QString name = buttonText(QStringLiteral("Rice & Biryani"));
  QPushButton push(name);
  QToolButton tool;
  tool.setText(name);
  QMenu menu;
  QAction *action = menu.addAction(name);
  QTabBar tabs;
  tabs.addTab(name);
  EXPECT_TRUE(push.shortcut().isEmpty());
  EXPECT_TRUE(tool.shortcut().isEmpty());
  EXPECT_EQ(action->iconText(), QStringLiteral("Rice & Biryani"));
  EXPECT_EQ(tabs.tabText(0), QStringLiteral("Rice && Biryani"));
  // Unescaped, the same name becomes Alt+B.
  QPushButton raw(QStringLiteral("Rice & Biryani"));
  EXPECT_EQ(raw.shortcut(), QKeySequence(QKeySequence::mnemonic(QStringLiteral("Rice & Biryani"))));
  EXPECT_FALSE(raw.shortcut().isEmpty());
}

} // namespace
} // namespace kordal
