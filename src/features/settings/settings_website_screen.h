#pragma once
// "Website & Content": the storefront's theme, accent colour and content (hero, about,
// announcement, opening hours, gallery, features, testimonials), filled from a ready-made
// template or by hand, saved as three tenant settings entries in one write.

#include "app_state/app_state.h"
#include "features/settings/model/settings_website.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kordal {

class MenuImageField;
class SettingsField;
class SettingsScaffold;
class WebsiteGradientBox;
class WebsiteThemeTile;
class WebsiteTileGrid;

class WebsiteSettingsScreen : public QWidget {
  Q_OBJECT
public:
  explicit WebsiteSettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> load();
  QCoro::Task<> save();
  // Theme, accent, texts and rows of the template; the images stay. Nothing while locked.
  void applyTemplate(const QString &templateId);
  // The preview dialog, with "Apply this template" only while editable.
  QCoro::Task<> previewTemplate(QString templateId);

  bool loading() const { return _status.loading; }
  bool saving() const { return _status.saving; }
  bool fromServer() const { return _status.fromServer; }
  bool editable() const;
  SettingsScaffold *frame() const { return _frame; }
  const QString &themeId() const { return _themeId; }
  const std::optional<QString> &accentError() const { return _accentError; }
  const QString &storefrontAddress() const { return _address; }
  // The document as the form holds it now (untrimmed).
  WebsiteContent content() const;
  MenuImageField *heroImageField() const { return _heroField; }
  MenuImageField *aboutImageField() const { return _aboutField; }
  MenuImageField *galleryField() const { return _galleryField; }

private:
  template <typename T> struct Row {
    int identity = 0;
    T value;
  };

  QWidget *_textField(const QString &key);
  QString _text(const QString &key) const;
  void _setText(const QString &key, const QString &text);
  QWidget *_rowLine(const QString &key, const QString &text, const BilingualText &hint,
                    std::function<void(const QString &)> onEdit, int lines = 1);
  void _buildTemplates();
  void _buildHours();
  void _buildGallery();
  void _buildFeatures();
  void _buildTestimonials();
  void _setRows(const WebsiteContent &content);
  void _update();
  QCoro::Task<> _loadAddress();
  // What Save would send now.
  SettingsWrites _writes() const;

  AppState &_state;
  SettingsScaffold *_frame = nullptr;
  QWidget *_skeleton = nullptr;
  QWidget *_body = nullptr;
  QPushButton *_viewStorefront = nullptr;
  WebsiteTileGrid *_templateGrid = nullptr;
  WebsiteTileGrid *_themeGrid = nullptr;
  QList<WebsiteThemeTile *> _themeTiles;
  WebsiteGradientBox *_accentSwatch = nullptr;
  QLineEdit *_accent = nullptr;
  QPushButton *_accentReset = nullptr;
  SettingsField *_accentField = nullptr;
  QMap<QString, QWidget *> _inputs; // QLineEdit or QPlainTextEdit by field name
  MenuImageField *_heroField = nullptr;
  MenuImageField *_aboutField = nullptr;
  MenuImageField *_galleryField = nullptr;
  QVBoxLayout *_hoursList = nullptr;
  QVBoxLayout *_featuresList = nullptr;
  QVBoxLayout *_testimonialsList = nullptr;
  WebsiteTileGrid *_galleryGrid = nullptr;
  QWidget *_galleryEmpty = nullptr;
  QPushButton *_addHours = nullptr;
  QPushButton *_addFeature = nullptr;
  QPushButton *_addTestimonial = nullptr;
  QList<QPointer<QWidget>> _rowInputs; // every row field and remove button

  QString _themeId = kDefaultStorefrontTheme;
  QString _heroImage;
  QString _aboutImage;
  QList<QString> _gallery;
  QList<Row<WebsiteHour>> _hours;
  QList<Row<WebsiteFeature>> _features;
  QList<Row<WebsiteTestimonial>> _testimonials;
  int _nextIdentity = 1;
  QString _address;
  SettingsPageStatus _status;
  SettingsWrites _loadedWrites;
  std::optional<QString> _accentError;
  std::optional<bool> _builtEditable;
};

} // namespace kordal
