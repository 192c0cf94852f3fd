#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kordal"));
  QApplication::setOrganizationName(QStringLiteral("Kordal"));

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Kordal"));
  window.setMinimumSize(960, 680);
  window.resize(1360, 860);
  auto *label = new QLabel(QStringLiteral("Kordal"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.show();
  return QApplication::exec();
}
