#pragma once
// One copyable row of the branding pages: the label, the value ("—" when it is blank) and an
// optional hint, then a copy button that puts the value, untrimmed, on the clipboard.

#include "app_state/app_state.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace kordal {

class BrandingCopyRow : public QWidget {
  Q_OBJECT
public:
  BrandingCopyRow(AppState &state, const QString &label, const QString &value,
                  const std::optional<QString> &hint = std::nullopt, QWidget *parent = nullptr);

  const QString &value() const { return _value; }
  QLabel *valueLabel() const { return _valueLabel; }
  QToolButton *copyButton() const { return _copy; }

private:
  AppState &_state;
  QString _value;
  QLabel *_valueLabel = nullptr;
  QToolButton *_copy = nullptr;
};

} // namespace kordal
