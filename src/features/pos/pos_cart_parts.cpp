/*
 * Small shared helpers for the till's cart panel, plus a combo box that cuts its label to fit.
 * fillPicker builds a combo with a leading none entry that has null data, then one entry per row
 * that carries the row id, and a key string in UserRole+1 on each entry. showChosen and chosenId
 * map between an id and an index over that layout, and both treat index 0 as no choice. CutPicker
 * paints its current text elided to the edit field and recomputes the cut when the text, size,
 * font or style changes. While the text is cut, the tooltip shows the whole entry, and the earlier
 * tooltip comes back once the text fits again.
 */
#include "features/pos/pos_cart_parts.h"

#include "ui/ui_theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace kordal::detail::cart_parts {

QString u(const char *text) { return QString::fromUtf8(text); }

// Draws a 1-pixel horizontal rule. A plain QFrame line is drawn with the WindowText role, so
// setting that role gives it the theme's divider colour as it stands at creation.
QFrame *divider(QWidget *parent) {
  auto *line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, themeColor(ColorRole::divider));
  line->setPalette(palette);
  return line;
}

QLabel *mutedLabel(double size, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  setKitFont(label, size);
  setInk(label, ColorRole::secondaryText);
  return label;
}

// Calls setText only when the shown text differs, so repeated refreshes with the same text leave
// the widget untouched.
void setTextIfChanged(QLabel *label, const QString &text) {
  if (label->text() != text) label->setText(text);
}

void setTextIfChanged(QAbstractButton *button, const QString &text) {
  if (button->text() != text) button->setText(text);
}
// A row's id: a number, or a text parsed as an integer, else 0.
qint64 rowId(const Json &row) {
  // Examples: {"id": 7} gives 7, {"id": " 12 "} gives 12 after trimming, and {"id": "a1"} gives 0.
  // Every row without a usable id therefore shares id 0.
  const Json &id = jsonAt(row, "id");
  if (id.is_number()) return jsonInt(id);
  bool ok = false;
  const qint64 value = jsonText(id).trimmed().toLongLong(&ok);
  return ok ? value : 0;
}

// Refills a picker: the none entry, then the rows; the shown entry is the chosen id when a
// row has it, else none.
void fillPicker(QComboBox *box, const QString &none, const Json &rows,
                const std::function<QString(const Json &)> &label, const QString &keyPrefix) {
  // Signals stay blocked for the whole refill, so clearing and re-adding entries reports no
  // selection change to listeners. The block lifts when the function returns.
  const QSignalBlocker block(box);
  box->clear();
  box->addItem(none, QVariant());
  // Each entry's key is the prefix plus "-none", or plus "-" and the id. With prefix "tbl", row id
  // 5 becomes "tbl-5".
  box->setItemData(0, QString(keyPrefix + QStringLiteral("-none")), Qt::UserRole + 1);
  // When rows is not an array, only the none entry remains.
  if (!rows.is_array()) return;
  for (const Json &entry : rows) {
    const Json &row = jsonMapRef(entry);
    const qint64 id = rowId(row);
    box->addItem(label(row), QVariant::fromValue(id));
    box->setItemData(box->count() - 1, QString(keyPrefix + QLatin1Char('-') + QString::number(id)),
                     Qt::UserRole + 1);
  }
}

// Index 0, the none entry, is the fallback when id is empty or no entry from index 1 onward
// carries it. The search starts at 1 because the none entry's null data would read as 0 and match
// an id of 0.
void showChosen(QComboBox *box, std::optional<qint64> id) {
  int index = 0;
  if (id) {
    for (int i = 1; i < box->count(); ++i) {
      if (box->itemData(i).toLongLong() == *id) {
        index = i;
        break;
      }
    }
  }
  // The index is set with signals blocked, so showing a stored choice is not reported as a user
  // pick. When the index already matches, nothing is set.
  if (box->currentIndex() != index) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
  }
}

// Index 0, negative indexes and entries without data all give no id. Any other index gives the id
// stored on that entry.
std::optional<qint64> chosenId(QComboBox *box, int index) {
  const QVariant data = box->itemData(index);
  if (index <= 0 || !data.isValid()) return std::nullopt;
  return data.toLongLong();
}

void mirrorText(QLineEdit *field, const QString &text) {
  if (field->text() != text) field->setText(text);
}

CutPicker::CutPicker(QWidget *parent) : QComboBox(parent) {
  // Refitting on every text change keeps the tooltip and the "shownText" property in step with the
  // current entry.
  connect(this, &QComboBox::currentTextChanged, this, [this] { _fit(); });
}

CutPicker::~CutPicker() { disconnect(this, &QComboBox::currentTextChanged, this, nullptr); }

// The frame and arrow are drawn from the untouched style option. For the label, only currentText
// is swapped for the elided string, so the style paints its usual label with the shorter text.
void CutPicker::paintEvent(QPaintEvent *) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  option.currentText = _shown(option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CutPicker::resizeEvent(QResizeEvent *event) {
  QComboBox::resizeEvent(event);
  _fit();
}

void CutPicker::changeEvent(QEvent *event) {
  QComboBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) _fit();
}

QString CutPicker::_shown(const QStyleOptionComboBox &option) const {
  QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // The room is the edit field's width less 2, and less the icon width plus 4 when an icon is
  // shown. For example, a 120-pixel field with a 16-pixel icon leaves 98 pixels, and a negative
  // room is clamped to 0.
  int room = field.width() - 2;
  if (!option.currentIcon.isNull()) room -= option.iconSize.width() + 4;
  return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(0, room));
}

void CutPicker::_fit() {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QString shown = _shown(option);
  setProperty("shownText", shown);
  // The owner's tooltip names the picker; a cut entry shows there whole.
  if (shown != currentText()) {
    // Only the first cut saves the owner's tooltip; a later cut would otherwise save the whole
    // entry over it.
    if (!_cut) _ownTip = toolTip();
    _cut = true;
    setToolTip(currentText());
  } else if (_cut) {
    _cut = false;
    setToolTip(_ownTip);
  }
}

} // namespace kordal::detail::cart_parts
