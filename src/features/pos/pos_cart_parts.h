#pragma once
// The parts of the till's cart panel: the small helpers its sections share, the picker of
// outside names and one cart line.

#include "core/json.h"
#include "features/pos/model/pos_cart_model.h"

#include "ui/ui_icons.h"
#include "ui/ui_theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QFrame;
class QLineEdit;
class QStyleOptionComboBox;

namespace kordal {

class AppState;

namespace detail {
namespace cart_parts {

QString u(const char *text);
QFrame *divider(QWidget *parent);
QLabel *mutedLabel(double size, QWidget *parent);
void setTextIfChanged(QLabel *label, const QString &text);
void setTextIfChanged(QAbstractButton *button, const QString &text);
// A row's id: a number, or a text parsed as an integer, else 0.
qint64 rowId(const Json &row);
// Refills a picker: the none entry, then the rows; the shown entry is the chosen id when a
// row has it, else none.
void fillPicker(QComboBox *box, const QString &none, const Json &rows,
                const std::function<QString(const Json &)> &label, const QString &keyPrefix);
void showChosen(QComboBox *box, std::optional<qint64> id);
std::optional<qint64> chosenId(QComboBox *box, int index);
void mirrorText(QLineEdit *field, const QString &text);

// A picker of outside names (tables, waiters, customers) that cuts the shown entry with "…"
// when narrower, the whole entry in its tooltip; "shownText" holds the entry as drawn.
class CutPicker : public QComboBox {
public:
  explicit CutPicker(QWidget *parent);
  // Its entries go after this part: no more fitting then.
  ~CutPicker() override;

protected:
  void paintEvent(QPaintEvent *) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  QString _shown(const QStyleOptionComboBox &option) const;
  void _fit();
  bool _cut = false;
  QString _ownTip;
};

} // namespace cart_parts

// One cart line: title, unit price (and, when editing, the variation), minus, quantity, plus.
class CartLineRow : public QWidget {
public:
  CartLineRow(AppState &appState, QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(Spacing::xs, 6, Spacing::xs, 6);
    row->setSpacing(6);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Spacing::xxs);
    title = new QLabel(this);
    title->setTextFormat(Qt::PlainText);
    setKitFont(title, 14, 700);
    title->setMinimumWidth(40);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    price = cart_parts::mutedLabel(12, this);
    variation = new QComboBox(this);
    variation->setFrame(false);
    setTextRole(variation, TextRole::caption);
    variation->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    variation->hide();
    texts->addWidget(title);
    texts->addWidget(price);
    texts->addWidget(variation);
    row->addLayout(texts, 1);
    minus = new QToolButton(this);
    minus->setIcon(kitIcon(KitIcon::remove, ColorRole::onSurface));
    setButtonKind(minus, ButtonKind::icon);
    quantity = new QLabel(this);
    setKitFont(quantity, 14, 800);
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setMinimumWidth(24);
    plus = new QToolButton(this);
    plus->setIcon(kitIcon(KitIcon::add, ColorRole::onSurface));
    setButtonKind(plus, ButtonKind::icon);
    row->addWidget(minus);
    row->addWidget(quantity);
    row->addWidget(plus);
    retext(appState);
  }
  void retext(const AppState &appState) {
    minus->setToolTip(appState.bilingual(PosText::decreaseQuantity));
    plus->setToolTip(appState.bilingual(PosText::increaseQuantity));
    const QString hint = appState.bilingual(PosText::sizeVariation);
    if (variation->placeholderText() != hint) variation->setPlaceholderText(hint);
  }
  void setKeyIndex(int index) {
    const QString base = QStringLiteral("pos-line-") + QString::number(index);
    if (objectName() == base) return;
    setObjectName(base);
    minus->setObjectName(base + QStringLiteral("-minus"));
    plus->setObjectName(base + QStringLiteral("-plus"));
    quantity->setObjectName(base + QStringLiteral("-quantity"));
    title->setObjectName(base + QStringLiteral("-title"));
    price->setObjectName(base + QStringLiteral("-price"));
    variation->setObjectName(base + QStringLiteral("-variation"));
  }
  // The item's variations as entries (label, id); the line's variation shown, else the hint.
  void showVariations(const std::vector<std::pair<QString, qint64>> &entries,
                      std::optional<qint64> chosen) {
    const QSignalBlocker block(variation);
    bool same = variation->count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < variation->count(); ++i)
      same = variation->itemText(i) == entries[i].first &&
             variation->itemData(i).toLongLong() == entries[i].second;
    if (!same) {
      variation->clear();
      for (const auto &[label, id] : entries) variation->addItem(label, QVariant::fromValue(id));
    }
    int index = -1;
    for (int i = 0; chosen && i < variation->count(); ++i)
      if (variation->itemData(i).toLongLong() == *chosen) index = i;
    if (variation->currentIndex() != index) variation->setCurrentIndex(index);
  }

  QLabel *title;
  QLabel *price;
  QComboBox *variation;
  QToolButton *minus;
  QLabel *quantity;
  QToolButton *plus;
  CartKey key;
};

} // namespace detail
} // namespace kordal
