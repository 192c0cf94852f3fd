#pragma once
// The dialog a dish with options opens on the POS: a variation (required when the dish has
// any), add-ons and a quantity, with the line price on its add button. It resolves to the
// choice, or to none when it is closed without adding.

#include "core/json.h"
#include "features/pos/model/pos_cart_model.h"
#include "ui/ui_completion.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace kordal {

class AppState;
class Overlay;

namespace detail {

class ItemOptionRow;

class ItemOptionsDialog : public QWidget {
  Q_OBJECT
public:
  ItemOptionsDialog(AppState &appState, Json item, QWidget *parent = nullptr);
  ~ItemOptionsDialog() override;

  std::optional<qint64> selectedVariation() const { return _variation; }
  // The chosen add-on ids, ascending.
  std::vector<qint64> selectedAddonIds() const;
  int quantity() const { return _quantity; }
  // The unit price of the current choice, in cents.
  double unitPrice() const;
  bool isOpen() const;

  void selectVariation(qint64 id);
  void toggleAddon(qint64 id);
  void setQuantity(int quantity);
  // Closes with the current choice; ignored while adding is not allowed.
  void accept();
  // Closes without a choice.
  void dismiss();

private:
  friend QCoro::Task<std::optional<PosItemOptions>> showItemOptionsDialog(QWidget *,
                                                                          ItemOptionsDialog *);

  bool _canAdd() const;
  void _refresh();
  void _close(std::optional<PosItemOptions> result);

  AppState &_appState;
  Json _item;
  Json _variations; // the item's lists, read once
  Json _addons;
  std::optional<qint64> _variation;
  QSet<qint64> _selectedAddons;
  int _quantity = 1;

  bool _closed = false;
  Completion<std::optional<PosItemOptions>> _result;
  QPointer<Overlay> _overlay;

  QLabel *_subtitle = nullptr;
  QLabel *_variationHeading = nullptr;
  QLabel *_addonHeading = nullptr;
  std::vector<std::pair<qint64, ItemOptionRow *>> _variationRows;
  std::vector<std::pair<qint64, ItemOptionRow *>> _addonRows;
  QPushButton *_less = nullptr;
  QLabel *_quantityLabel = nullptr;
  QPushButton *_more = nullptr;
  QPushButton *_add = nullptr;
};

// Opens the dialog (taking ownership) over the context's window.
QCoro::Task<std::optional<PosItemOptions>> showItemOptionsDialog(QWidget *context,
                                                                 ItemOptionsDialog *dialog);
// The usual call: the options of one menu item.
QCoro::Task<std::optional<PosItemOptions>> showItemOptionsDialog(QWidget *context,
                                                                 AppState &appState, Json item);

} // namespace detail
} // namespace kordal
