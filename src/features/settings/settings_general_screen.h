#pragma once
// "General Settings": the restaurant's name and logo, currency and language, contact details,
// social links and search texts, all tenant settings saved together in one write.

#include "app_state/app_state.h"
#include "features/settings/model/settings_model.h"
#include "features/settings/settings_page_status.h"

#include <QCoroTask>
#include <QMap>
#include <QWidget>

#include <optional>

namespace kordal {

class MenuImageField;
class SettingsScaffold;
class FormSelect;

class GeneralSettingsScreen : public QWidget {
  Q_OBJECT
public:
  explicit GeneralSettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> load();
  QCoro::Task<> save();

  bool loading() const { return _status.loading; }
  bool saving() const { return _status.saving; }
  SettingsScaffold *frame() const { return _frame; }
  MenuImageField *logoField() const { return _logoField; }
  const QString &logo() const { return _logo; }

private:
  QWidget *_textField(const QString &key);
  QString _text(const QString &key) const;
  // What Save would send now (the logo as last set).
  SettingsMap _values() const;
  void _setText(const QString &key, const QString &text);
  void _update();

  AppState &_state;
  SettingsScaffold *_frame = nullptr;
  QWidget *_skeleton = nullptr;
  QWidget *_body = nullptr;
  QMap<QString, QWidget *> _inputs; // QLineEdit or QPlainTextEdit by key
  MenuImageField *_logoField = nullptr;
  FormSelect *_currencySelect = nullptr;
  FormSelect *_languageSelect = nullptr;
  QString _logo;
  QString _currency;
  QString _language;
  SettingsPageStatus _status;
  SettingsMap _loadedValues;
};

} // namespace kordal
