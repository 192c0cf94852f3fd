// The program: the application object, then the app's entry.

#include "app/app_main.h"
#include "shell/exit_guard.h"
#include "app_state/app_state.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

// Stand-ins for the login screen and the operations shell until those screens are wired.
QWidget *loginPlaceholder(kordal::AppState &state, QWidget *parent) {
  auto *screen = new QLabel(state.bilingual(QStringLiteral("Sign in"), QStringLiteral("সাইন ইন")),
                            parent);
  screen->setAlignment(Qt::AlignCenter);
  return screen;
}

QWidget *shellPlaceholder(kordal::AppState &state, QWidget *parent) {
  auto *screen = new QWidget(parent);
  auto *column = new QVBoxLayout(screen);
  auto *label = new QLabel(QStringLiteral("Kordal"), screen);
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);
  column->addWidget(new kordal::ExitGuard(state, screen));
  return screen;
}

} // namespace

int main(int argc, char **argv) {
  kordal::KordalApplication app(argc, argv);
  return kordal::kordalMain(app, {.login = loginPlaceholder, .shell = shellPlaceholder});
}
