/*
 * Builds the row as a horizontal layout: a text column (a bold caption label, the value and an
 * optional wrapped hint) beside a copy button centred on it. A value that is only whitespace
 * counts as blank: the label then shows a dash in the secondary ink and the button is disabled, so
 * nothing empty can be copied. The click handler copies the stored `_value`, not the label's text,
 * and confirms with a snack.
 */
#include "features/settings/settings_branding_copy_row.h"

#include "features/settings/settings_branding_texts.h"
#include "ui/ui_icons.h"
#include "ui/ui_messages.h"
#include "ui/ui_theme.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kordal {

BrandingCopyRow::BrandingCopyRow(AppState &state, const QString &label, const QString &value,
                                 const std::optional<QString> &hint, QWidget *parent)
    : QWidget(parent), _state(state), _value(value) {
  using namespace SettingsBrandingText;
  // Judged on the trimmed text, so "  " is blank, while `_value` keeps the text exactly as given.
  const bool blank = value.trimmed().isEmpty();
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Spacing::md);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(Spacing::xxs);

  auto *labelText = new QLabel(label);
  labelText->setTextFormat(Qt::PlainText);
  setTextRole(labelText, TextRole::caption);
  QFont bold = labelText->font();
  bold.setBold(true);
  labelText->setFont(bold);
  setInk(labelText, ColorRole::secondaryText);
  texts->addWidget(labelText);

  _valueLabel = new QLabel(blank ? QStringLiteral("—") : value);
  _valueLabel->setObjectName(QStringLiteral("branding-copy-value"));
  _valueLabel->setTextFormat(Qt::PlainText);
  _valueLabel->setWordWrap(true);
  // Mouse selection only, which lets the user copy part of the value without the button.
  _valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  setTextRole(_valueLabel, TextRole::body);
  if (blank) setInk(_valueLabel, ColorRole::secondaryText);
  texts->addWidget(_valueLabel);

  if (hint) {
    auto *hintText = new QLabel(*hint);
    hintText->setTextFormat(Qt::PlainText);
    hintText->setWordWrap(true);
    setTextRole(hintText, TextRole::caption);
    setInk(hintText, ColorRole::secondaryText);
    texts->addWidget(hintText);
  }
  // Stretch 1 gives the text column all the spare width, which keeps the copy button at the right
  // edge.
  row->addLayout(texts, 1);

  _copy = new QToolButton;
  _copy->setObjectName(QStringLiteral("branding-copy"));
  _copy->setIcon(kitIcon(KitIcon::contentCopy, ColorRole::primary));
  _copy->setToolTip(state.bilingual(copy));
  _copy->setAccessibleName(state.bilingual(copy));
  _copy->setAutoRaise(true);
  _copy->setEnabled(!blank);
  // Using `this` as the context drops the connection along with the row, and `_value` is read at
  // click time.
  connect(_copy, &QToolButton::clicked, this, [this] {
    QApplication::clipboard()->setText(_value);
    showSnack(this, _state.bilingual(SettingsBrandingText::copied));
  });
  row->addWidget(_copy, 0, Qt::AlignVCenter);
}

} // namespace kordal

#include "moc_settings_branding_copy_row.cpp"
