#pragma once
// The pieces of the Printers screen: the printer card, the add card, the "Print KOT on this PC"
// card, the kitchen print status card, the receipt settings summary with its two sliders, and
// the small field, line and offset pieces of the printer editor. They show what they are given
// and hand every action to the screen; only the status card listens to the kitchen print
// service.

#include "features/printing/printing_printers.h"
#include "features/printing/printing_receipt.h"
#include "features/printing_ui/printing_setup_logic.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace kordal {

class AppState;

// A rounded card on the surface colour; tinted with a tone when one is set.
class SetupCardFrame : public QWidget {
  Q_OBJECT
public:
  explicit SetupCardFrame(QWidget *parent = nullptr);
  void setTone(std::optional<SetupTone> tone);

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  std::optional<SetupTone> _tone;
};

class PrinterCard : public SetupCardFrame {
  Q_OBJECT
public:
  using Action = std::function<void()>;
  PrinterCard(AppState &state, const ConfiguredPrinter &printer,
              const std::optional<detail::Station> &station, bool testing, Action onToggle,
              Action onEdit, Action onTest, Action onRemove, QWidget *parent = nullptr);

  QLabel *titleLabel() const { return _title; }
  QLabel *detailLabel() const { return _detail; }
  QLabel *chip() const { return _chip; }
  QPushButton *toggleButton() const { return _toggle; }
  QPushButton *testButton() const { return _test; }
  bool iconGreyed() const { return _greyed; }

private:
  QLabel *_title = nullptr;
  QLabel *_detail = nullptr;
  QLabel *_chip = nullptr;
  QPushButton *_toggle = nullptr;
  QPushButton *_test = nullptr;
  bool _greyed = false;
};

// A framed tile 118 high: the icon above the caption ("Add printer" when none).
class AddCard : public SetupCardFrame {
  Q_OBJECT
public:
  AddCard(AppState &state, std::function<void()> onTap,
          std::optional<QString> caption = std::nullopt, bool kitchenIcon = false,
          QWidget *parent = nullptr);
  QString caption() const;
  void click();

protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  std::function<void()> _onTap;
  QLabel *_caption = nullptr;
};

class PrintKotCard : public SetupCardFrame {
  Q_OBJECT
public:
  PrintKotCard(AppState &state, bool value, std::optional<bool> autoPrint,
               std::function<void(bool)> onChanged, QWidget *parent = nullptr);
  QCheckBox *toggle() const { return _switch; }
  QLabel *subtitleLabel() const { return _subtitle; }

private:
  QCheckBox *_switch = nullptr;
  QLabel *_subtitle = nullptr;
};

// Redraws on every change of the kitchen print service.
class KitchenStatusCard : public SetupCardFrame {
  Q_OBJECT
public:
  KitchenStatusCard(AppState &state, std::function<std::optional<QString>(qint64)> kitchenName,
                    QWidget *parent = nullptr);
  const KitchenStatusView &view() const { return _view; }
  QLabel *titleLabel() const { return _title; }
  QLabel *detailLabel() const { return _detail; }
  void refresh();

private:
  AppState &_state;
  std::function<std::optional<QString>(qint64)> _kitchenName;
  KitchenStatusView _view;
  QLabel *_icon = nullptr;
  QLabel *_title = nullptr;
  QLabel *_detail = nullptr;
  QVBoxLayout *_lines = nullptr;
};

// Logo size: 40..200 in steps of 4. A drag only moves the shown value; the release saves.
class LogoSizeSlider : public QWidget {
  Q_OBJECT
public:
  explicit LogoSizeSlider(AppState &state, QWidget *parent = nullptr);
  // A slider that turns live again drops its drag value, so the stored value shows.
  void setValue(double value, std::function<void(double)> onChanged);
  double shownValue() const;
  std::optional<double> dragValue() const { return _dragValue; }
  QSlider *slider() const { return _slider; }
  QLabel *valueLabel() const { return _value; }

private:
  void _moved(int position);
  void _released();
  void _show();

  AppState &_state;
  double _stored = 80;
  std::optional<double> _dragValue;
  std::function<void(double)> _onChanged;
  bool _live = false;
  QSlider *_slider = nullptr;
  QLabel *_value = nullptr;
};

// KOT font size: 10..32 in steps of 1, or "Default" (null).
class KotFontSizeSlider : public QWidget {
  Q_OBJECT
public:
  explicit KotFontSizeSlider(AppState &state, QWidget *parent = nullptr);
  void setValue(std::optional<int> value, std::function<void(std::optional<int>)> onChanged);
  std::optional<int> shownSize() const;
  QSlider *slider() const { return _slider; }
  QLabel *valueLabel() const { return _value; }
  QPushButton *defaultButton() const { return _default; }

private:
  void _moved(int position);
  void _released();
  void _chooseDefault();
  void _show();

  AppState &_state;
  std::optional<int> _stored;
  std::optional<double> _dragValue;
  bool _useDefault = false;
  std::function<void(std::optional<int>)> _onChanged;
  bool _live = false;
  QSlider *_slider = nullptr;
  QLabel *_value = nullptr;
  QPushButton *_default = nullptr;
};

// The branch's receipt settings: four read-only lines, two switches and the two sliders. Each
// handler is null when its control is not live.
class SettingsSummary : public QWidget {
  Q_OBJECT
public:
  struct Handlers {
    std::function<void(bool)> border;
    std::function<void(double)> logoSize;
    std::function<void(bool)> waiterName;
    std::function<void(std::optional<int>)> kotFontSize;
  };
  explicit SettingsSummary(AppState &state, QWidget *parent = nullptr);
  void setSettings(const PrinterSettings &settings, Handlers handlers);
  LogoSizeSlider *logoSlider() const { return _logo; }
  KotFontSizeSlider *kotSlider() const { return _kot; }
  QCheckBox *borderSwitch() const { return _border; }
  QCheckBox *waiterSwitch() const { return _waiter; }

private:
  AppState &_state;
  Handlers _handlers;
  QLabel *_paper = nullptr;
  QLabel *_copies = nullptr;
  QLabel *_autoPrint = nullptr;
  QLabel *_qr = nullptr;
  QCheckBox *_border = nullptr;
  QCheckBox *_waiter = nullptr;
  LogoSizeSlider *_logo = nullptr;
  KotFontSizeSlider *_kot = nullptr;
};

// The label (muted) and the value (bold) on one line; the value label is returned through out.
QWidget *setupLine(const QString &label, QLabel **value, QWidget *parent = nullptr);
// The label (muted) above the control, 14 below.
QWidget *setupField(const QString &label, QWidget *control, QWidget *parent = nullptr);
// The label, a minus button, the value and " mm", a plus button; each press ±0.5 within -5..5.
QWidget *setupOffset(const QString &label, double value, std::function<void(double)> onChanged,
                     const QString &key, QWidget *parent = nullptr);
// A switch with a title and an optional subtitle.
QCheckBox *setupSwitch(const QString &title, const QString &key, bool value,
                       QWidget *parent = nullptr);
// A muted (or toned) small wrapped note.
QLabel *setupNote(const QString &text, std::optional<SetupTone> tone = std::nullopt,
                  QWidget *parent = nullptr);

} // namespace kordal
