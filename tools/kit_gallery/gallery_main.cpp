// kordal-kit-gallery [folder] [name filter]: renders every sample of the kit, light and dark,
// English and Bengali, to <folder>/<sample>-<light|dark>-<en|bn>.png (offscreen).

#include "gallery_samples.h"
#include "gallery_state.h"

#include "platform/motion_policy.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>

using namespace kordal;

namespace {

// Three rounds let posted layout and paint events settle before the next step.
void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Shows the sample in a window of its width on the page background and takes its picture.
QImage render(const GallerySample &sample, AppState &state) {
  QWidget window;
  // The window is laid out and painted but never appears on screen.
  window.setAttribute(Qt::WA_DontShowOnScreen, true);
  window.setAutoFillBackground(true);
  auto *layout = new QVBoxLayout(&window);
  layout->setContentsMargins(24, 24, 24, 24);
  QWidget *content = sample.build(state);
  layout->addWidget(content);
  // A sample with its own height gets a stretch below it, so extra space falls below the sample
  // and not inside it.
  if (sample.height <= 0) layout->addStretch(1);
  int height = sample.height;
  if (height <= 0) {
    // A provisional height of 100 lets the layout compute its height for the sample's width. For
    // layouts without height-for-width, the size hint is used.
    window.resize(sample.windowWidth, 100);
    layout->activate();
    height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(sample.windowWidth)
                                         : layout->totalSizeHint().height();
  }
  // At least 48 pixels, even for an empty sample.
  window.resize(sample.windowWidth, std::max(height, 48));
  window.show();
  settle();
  if (sample.afterShow) sample.afterShow(content);
  settle();
  return window.grab().toImage();
}

} // namespace

int main(int argc, char **argv) {
  // Sets the offscreen platform only when none was chosen, so a caller can still pick another.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kordal"));
  QTextStream out(stdout);
  const QStringList args = QApplication::arguments();
  const QString folder = args.size() > 1 ? args.at(1) : QStringLiteral("kit-gallery");
  const QString filter = args.size() > 2 ? args.at(2) : QString();
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "Cannot make the folder %s\n", qPrintable(folder));
    return 1;
  }

  GalleryState gallery;
  AppState &state = gallery.state();
  // Applies the theme now and again whenever the samples switch theme, language or text size.
  ThemeWatcher theme(app, state);
  int written = 0;
  int failed = 0;
  for (const GallerySample &sample : gallerySamples()) {
    // The filter is a substring of the sample's name; when empty, every sample runs.
    if (!filter.isEmpty() && !sample.name.contains(filter)) continue;
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
      for (const QString &locale : {QStringLiteral("en"), QStringLiteral("bn")}) {
        // Set again before each picture, since samples differ in whether motion is allowed.
        setReducedMotionOverride(!sample.motion);
        gallery.setThemeMode(mode);
        gallery.setLocale(locale);
        gallery.setTextScale(sample.textScale);
        const QImage image = render(sample, state);
        const QString file =
            QStringLiteral("%1/%2-%3-%4.png")
                .arg(folder, sample.name,
                     mode == ThemeMode::Dark ? QStringLiteral("dark") : QStringLiteral("light"),
                     locale);
        // A failed picture is counted and skipped, so the other pictures still get written, but
        // the exit code becomes 1.
        if (image.isNull() || !image.save(file)) {
          std::fprintf(stderr, "Could not write %s\n", qPrintable(file));
          ++failed;
          continue;
        }
        out << file << '\n';
        ++written;
      }
    }
  }
  out << written << " pictures written\n";
  out.flush();
  return failed ? 1 : 0;
}
