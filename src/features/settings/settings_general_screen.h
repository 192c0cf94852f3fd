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
class FormSelect;

class GeneralSettingsScreen : public SettingsPage {
  Q_OBJECT
public:
  explicit GeneralSettingsScreen(AppState &state, QWidget *parent = nullptr);
  static QWidget *route(AppState &state);

  QCoro::Task<> save() override;
  MenuImageField *logoField() const { return _logoField; }
  const QString &logo() const { return _logo; }

private:
  QWidget *_textField(const QString &key);
  // What Save would send now (the logo as last set).
  SettingsMap _values() const;
  void _apply(const SettingsMap &map) override;
  void _update() override;
  bool _hasChanges() const override { return _loadedValues != _values(); }

  QMap<QString, QWidget *> _inputs; // QLineEdit or QPlainTextEdit by key
  MenuImageField *_logoField = nullptr;
  FormSelect *_currencySelect = nullptr;
  FormSelect *_languageSelect = nullptr;
  QString _logo;
  QString _currency;
  QString _language;
  SettingsMap _loadedValues;
};

} // namespace kordal
