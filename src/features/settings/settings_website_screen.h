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
class WebsiteGradientBox;
class WebsiteThemeTile;
class WebsiteTileGrid;

class WebsiteSettingsScreen : public SettingsPage {
  Q_OBJECT
public:
  explicit WebsiteSettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> save() override;
  // Theme, accent, texts and rows of the template; the images stay. Nothing while locked.
  void applyTemplate(const QString &templateId);
  // The preview dialog, with "Apply this template" only while editable.
  QCoro::Task<> previewTemplate(QString templateId);

  bool fromServer() const { return _status.fromServer; }
  bool editable() const;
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
  // A row's remove button: drop takes the row away and redraws its list.
  QWidget *_rowRemove(const QString &key, std::function<void()> drop);
  // An edit of one text of the row with identity id.
  template <typename T>
  std::function<void(const QString &)> _rowEdit(QList<Row<T>> &rows, int id, QString T::*member) {
    return [&rows, id, member](const QString &text) {
      for (Row<T> &row : rows)
        if (row.identity == id) row.value.*member = text;
    };
  }
  template <typename T> static void _dropRow(QList<Row<T>> &rows, int id) {
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].identity == id) rows.removeAt(i--);
  }
  void _buildTemplates();
  void _buildHours();
  void _buildGallery();
  void _buildFeatures();
  void _buildTestimonials();
  void _setRows(const WebsiteContent &content);
  void _apply(const SettingsMap &map) override;
  void _update() override;
  bool _hasChanges() const override;
  QCoro::Task<> _loadAddress();
  // What Save would send now.
  SettingsWrites _writes() const;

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
  SettingsWrites _loadedWrites;
  std::optional<QString> _accentError;
  std::optional<bool> _builtEditable;
};

} // namespace kordal
