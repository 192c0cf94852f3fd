#include "features/printing_ui/printing_setup_editor.h"

#include "app_state/app_state.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing_ui/printing_setup_cards.h"
#include "ui/ui_button_text.h"
#include "ui/ui_clear_layout.h"
#include "ui/ui_flow_layout.h"
#include "ui/ui_icons.h"
#include "ui/ui_overlay.h"
#include "ui/ui_responsive.h"
#include "ui/ui_texts.h"
#include "ui/ui_theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kordal {

namespace {

QString bi(const AppState &s, const char *en, const char *bn) {
  return s.bilingual(QString::fromUtf8(en), QString::fromUtf8(bn));
}

// A row of choice chips.
class ChipRow : public QWidget {
public:
  explicit ChipRow(QWidget *parent = nullptr) : QWidget(parent), _flow(new FlowLayout(this, 8, 8)) {
    _flow->setContentsMargins(0, 0, 0, 0);
  }
  QPushButton *add(const QString &text, const QString &key, bool selected,
                   std::function<void()> action) {
    auto *chip = new QPushButton(buttonText(text));
    chip->setObjectName(key);
    chip->setCheckable(true);
    chip->setChecked(selected);
    QObject::connect(chip, &QPushButton::clicked, this, [chip, selected, action] {
      chip->setChecked(selected); // the rebuild shows the choice
      action();
    });
    _flow->addWidget(chip);
    return chip;
  }

private:
  FlowLayout *_flow;
};

QString keyPart(QString text) {
  for (QChar &c : text)
    if (!c.isLetterOrNumber()) c = QLatin1Char('-');
  return text;
}

} // namespace

PrinterEditorSheet::PrinterEditorSheet(AppState &state, std::shared_ptr<PrinterEditorValues> values,
                                       PrinterEditorContext context, QWidget *parent)
    : QWidget(parent), _state(state), _values(std::move(values)), _context(std::move(context)) {
  setObjectName(QStringLiteral("printer-editor"));
  const int side = int(pagePadding(this));
  auto *handle = new QFrame;
  handle->setFixedSize(40, 4);
  handle->setFrameShape(QFrame::HLine);
  auto *list = new QWidget;
  auto *listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(side, 8, side, 18);
  _title = new QLabel;
  _title->setTextFormat(Qt::PlainText);
  _title->setObjectName(QStringLiteral("printer-editor-title"));
  _title->setWordWrap(true);
  setKitFont(_title, TextSize::titleLarge, 800);
  listLayout->addWidget(_title);
  _fields = new QVBoxLayout;
  _fields->setSpacing(0);
  listLayout->addLayout(_fields);
  listLayout->addStretch(1);
  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(list);

  _cancel = new QPushButton(state.bilingual(UiText::cancel));
  _cancel->setObjectName(QStringLiteral("printer-editor-cancel"));
  setButtonKind(_cancel, ButtonKind::text);
  _message = new QLabel;
  _message->setTextFormat(Qt::PlainText);
  _message->setObjectName(QStringLiteral("printer-editor-message"));
  _message->setWordWrap(true);
  _message->setMaximumHeight(_message->fontMetrics().lineSpacing() * 2 + 4);
  setKitFont(_message, TextSize::bodySmall);
  setInk(_message, ColorRole::secondaryText);
  _save = new QPushButton(bi(state, "Save", "সেভ করুন"));
  _save->setObjectName(QStringLiteral("printer-editor-save"));
  setButtonKind(_save, ButtonKind::primary);
  connect(_cancel, &QPushButton::clicked, this, [this] { _close(false); });
  connect(_save, &QPushButton::clicked, this, [this] {
    if (editorProblem(_values->edited, _values->onThisComputer) == EditorProblem::none)
      _close(true);
  });
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(side, 6, side, 12);
  bar->setSpacing(12);
  bar->addWidget(_cancel);
  bar->addWidget(_message, 1);
  bar->addWidget(_save);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 8, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(handle, 0, Qt::AlignHCenter);
  layout->addWidget(scroll, 1);
  layout->addLayout(bar);
  _rebuild();
}

void PrinterEditorSheet::_close(bool saved) {
  if (_closed) return;
  _closed = true;
  _result.settle(saved);
  if (_overlay) {
    _overlay->hideLayer();
    _overlay->deleteLater();
  }
}

void PrinterEditorSheet::_pickStation(qint64 id) {
  _values->edited.kitchenId = id;
  const std::optional<detail::Station> station = stationById(_context.stations, id);
  _values->autoChoice = _context.canEditSettings && station && !station->autoPrint
                            ? std::optional<bool>(true)
                            : std::nullopt;
}

bool PrinterEditorSheet::_autoFor(const detail::Station &station) const {
  return _values->autoChoice.value_or(station.autoPrint);
}

void PrinterEditorSheet::_rebuild() {
  clearLayout(_fields);
  ConfiguredPrinter &e = _values->edited;
  PrinterEditorValues &v = *_values;
  const AppState &s = _state;
  const auto again = [this] { _rebuild(); };

  _title->setText(!e.url.isEmpty() ? (e.name.isEmpty() ? e.url : e.name)
                                   : bi(s, "Kitchen printer", "কিচেন প্রিন্টার"));
  const auto field = [this](const QString &label, QWidget *control) {
    _fields->addWidget(setupField(label, control));
  };
  const bool kitchen = e.role == PrinterRole::kitchen;

  // 1. Role.
  if (v.rolesShown || !kitchen) {
    auto *chips = new ChipRow;
    const std::pair<PrinterRole, const char *> roles[] = {{PrinterRole::receipt, "receipt"},
                                                          {PrinterRole::label, "label"},
                                                          {PrinterRole::kitchen, "kitchen"}};
    for (const auto &[role, name] : roles)
      chips->add(roleText(s, role), QStringLiteral("printer-role-") + QLatin1String(name),
                 e.role == role, [this, role, again] {
                   setPrinterRole(_values->edited, role);
                   again();
                 });
    field(bi(s, "What it prints", "কী প্রিন্ট করে"), chips);
  }

  if (kitchen) {
    // 2. Kitchen.
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    if (_context.stations.isEmpty())
      boxLayout->addWidget(
          setupNote(bi(s,
                       "No kitchen stations to pick here — add them under Settings → Kitchens, or "
                       "print the kitchens of whoever signs in.",
                       "এখানে বাছাই করার মতো কিচেন নেই — সেটিংস → কিচেন থেকে যোগ করুন, অথবা যিনি "
                       "লগইন করবেন তাঁর কিচেন ছাপুন।")));
    auto *chips = new ChipRow;
    for (const detail::Station &station : _context.stations) {
      const qint64 id = station.id;
      chips->add(station.name, QStringLiteral("printer-station-") + QString::number(id),
                 !e.mine && e.kitchenId == id, [this, id, again] {
                   _values->edited.mine = false;
                   _pickStation(id);
                   again();
                 });
    }
    chips->add(bi(s, "My kitchens (by login)", "আমার কিচেন (লগইন অনুযায়ী)"),
               QStringLiteral("printer-station-mine"), e.mine, [this, again] {
                 _values->edited.mine = true;
                 _values->edited.kitchenId.reset();
                 _values->autoChoice.reset();
                 again();
               });
    boxLayout->addWidget(chips);
    if (e.mine) {
      QStringList names;
      for (qint64 id : _context.kitchenIds)
        if (const auto station = stationById(_context.stations, id)) names << station->name;
      QLabel *note = setupNote(
          names.isEmpty()
              ? bi(s,
                   "Prints the kitchens assigned to whoever signs in here (Staff → edit a chef → "
                   "Kitchens). You are not assigned to any kitchen, so nothing prints for you "
                   "here.",
                   "এখানে যিনি লগইন করবেন তাঁর কিচেনগুলো ছাপবে (স্টাফ → শেফ এডিট → কিচেন)। আপনাকে "
                   "কোনো কিচেন দেওয়া নেই, তাই এখানে আপনার জন্য কিছু ছাপবে না।")
              : s.bilingual(QStringLiteral("Prints for ") + names.join(QStringLiteral(", ")) +
                                QStringLiteral(" — the kitchens assigned to you. Their tickets "
                                               "come to this device only."),
                            names.join(QStringLiteral(", ")) +
                                QStringLiteral("-এর জন্য ছাপবে — আপনাকে দেওয়া কিচেন। এগুলোর টিকিট শুধু "
                                               "এই ডিভাইসে আসবে।")));
      note->setObjectName(QStringLiteral("printer-mine-note"));
      boxLayout->addWidget(note);
    }
    field(bi(s, "Which kitchen", "কোন কিচেন"), box);

    // 3. The kitchen's own auto print.
    if (!e.mine) {
      if (const auto station = stationById(_context.stations, e.kitchenId)) {
        if (_context.canEditSettings) {
          auto *autoBox = new QWidget;
          auto *autoLayout = new QVBoxLayout(autoBox);
          autoLayout->setContentsMargins(0, 0, 0, 14);
          QCheckBox *toggle =
              setupSwitch(bi(s, "Print this kitchen’s orders automatically",
                             "এই কিচেনের অর্ডার নিজে থেকেই ছাপুন"),
                          QStringLiteral("printer-kitchen-auto"), _autoFor(*station));
          connect(toggle, &QCheckBox::toggled, this, [this, again](bool on) {
            _values->autoChoice = on;
            again();
          });
          autoLayout->addWidget(toggle);
          autoLayout->addWidget(setupNote(
              s.bilingual(QStringLiteral("The moment an order reaches ") + station->name +
                              QStringLiteral(", its items print here — nobody has to press "
                                             "anything. Applies to every till."),
                          QStringLiteral("অর্ডার ") + station->name +
                              QStringLiteral("-এ পৌঁছানোর সঙ্গে সঙ্গে সেটির আইটেম এখানে ছাপা হবে — "
                                             "কাউকে কিছু চাপতে হবে না। সব টিলে প্রযোজ্য।"))));
          _fields->addWidget(autoBox);
        } else {
          QLabel *note =
              station->autoPrint
                  ? setupNote(
                        s.bilingual(
                            station->name +
                                QStringLiteral(
                                    " prints its orders by itself — they will come out here."),
                            station->name +
                                QStringLiteral(" নিজে থেকেই অর্ডার ছাপে — এখানে ছাপা হবে।")),
                        SetupTone::success)
                  : setupNote(
                        s.bilingual(
                            QStringLiteral("Auto print is off for ") + station->name +
                                QStringLiteral(", so its orders will not print here yet. Ask the "
                                               "owner to switch it on in Settings → Kitchens."),
                            station->name +
                                QStringLiteral("-এর অটো প্রিন্ট বন্ধ, তাই এখনো এখানে অর্ডার ছাপা হবে "
                                               "না। মালিককে সেটিংস → কিচেন থেকে চালু করতে বলুন।")),
                        SetupTone::danger);
          note->setObjectName(QStringLiteral("printer-kitchen-auto-note"));
          note->setContentsMargins(0, 0, 0, 14);
          _fields->addWidget(note);
        }
      }
    }

    // 4. Connection.
    auto *connection = new ChipRow;
    connection->add(bi(s, "To this computer", "এই কম্পিউটারে"),
                    QStringLiteral("printer-connection-computer"), v.onThisComputer, [this, again] {
                      _values->onThisComputer = true;
                      again();
                    });
    connection->add(bi(s, "Network (IP address)", "নেটওয়ার্ক (আইপি ঠিকানা)"),
                    QStringLiteral("printer-connection-network"), !v.onThisComputer, [this, again] {
                      _values->onThisComputer = false;
                      again();
                    });
    field(bi(s, "How it is connected", "কীভাবে যুক্ত"), connection);
  }

  const auto paperChips = [&](const QStringList &sizes) {
    auto *chips = new ChipRow;
    for (const QString &size : sizes)
      chips->add(size, QStringLiteral("printer-paper-") + keyPart(size), e.paperSize == size,
                 [this, size, again] {
                   _values->edited.paperSize = size;
                   again();
                 });
    return chips;
  };
  const auto modeField = [&] {
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *chips = new ChipRow;
    const PrintMode mode = e.effectiveMode();
    chips->add(bi(s, "Thermal printer (ESC/POS)", "থার্মাল প্রিন্টার (ESC/POS)"),
               QStringLiteral("printer-mode-escpos"), mode == PrintMode::escpos, [this, again] {
                 _values->edited.mode = PrintMode::escpos;
                 again();
               });
    chips->add(bi(s, "Windows driver", "উইন্ডোজ ড্রাইভার"), QStringLiteral("printer-mode-driver"),
               mode == PrintMode::driver, [this, again] {
                 _values->edited.mode = PrintMode::driver;
                 again();
               });
    boxLayout->addWidget(chips);
    boxLayout->addWidget(setupNote(
        mode == PrintMode::escpos
            ? bi(s,
                 "Sends the slip straight to the printer at exactly its print width, with the cut. "
                 "Use this for Xprinter, Rongta, Epson TM and other POS receipt printers.",
                 "স্লিপটি সরাসরি প্রিন্টারের মাপমতো পাঠায়, কাটসহ। এক্সপ্রিন্টার, রংটা, এপসন টিএম ও "
                 "অন্যান্য পিওএস রিসিট প্রিন্টারের জন্য এটি ব্যবহার করুন।")
            : bi(s,
                 "Lets the printer’s Windows driver lay the page out — for ordinary office "
                 "printers. If a thermal printer prints shifted or cut off, switch to ESC/POS.",
                 "প্রিন্টারের উইন্ডোজ ড্রাইভার পাতা সাজায় — সাধারণ অফিস প্রিন্টারের জন্য। থার্মাল প্রিন্টারে "
                 "লেখা সরে বা কেটে গেলে ESC/POS বেছে নিন।")));
    field(bi(s, "How it prints", "কীভাবে ছাপবে"), box);
  };

  if (kitchen && v.onThisComputer) {
    // 5. Windows printer, 6. roll width, 7. print mode.
    if (!_context.windowsPrinters.isEmpty()) {
      auto *chips = new ChipRow;
      int index = 0;
      for (const SystemPrinter &printer : _context.windowsPrinters) {
        const SystemPrinter picked = printer;
        chips->add(printer.name, QStringLiteral("printer-queue-") + QString::number(index++),
                   e.url == printer.url, [this, picked, again] {
                     _values->edited.url = picked.url;
                     _values->edited.name.clear();
                     _values->edited.driver = picked.model.value_or(QString());
                     again();
                   });
      }
      field(bi(s, "Printer", "প্রিন্টার"), chips);
    } else {
#ifdef _WIN32
      QLabel *note = setupNote(bi(
          s, "Windows shows no printers. Install the kitchen printer’s driver, then press Refresh.",
          "উইন্ডোজে কোনো প্রিন্টার নেই। কিচেন প্রিন্টারের ড্রাইভার ইনস্টল করে রিফ্রেশ চাপুন।"));
#else
      QLabel *note = setupNote(bi(s,
                                  "The system’s printer settings show no printers. Add the kitchen "
                                  "printer there, then press Refresh.",
                                  "সিস্টেমের প্রিন্টার সেটিংসে কোনো প্রিন্টার নেই। সেখানে কিচেন "
                                  "প্রিন্টারটি যোগ করে রিফ্রেশ চাপুন।"));
#endif
      note->setObjectName(QStringLiteral("printer-queue-none"));
      field(bi(s, "Printer", "প্রিন্টার"), note);
    }
    field(bi(s, "Roll width", "রোলের প্রস্থ"),
          paperChips({QStringLiteral("58mm"), QStringLiteral("80mm")}));
    modeField();
  }

  if (kitchen && !v.onThisComputer) {
    // 8. Network address.
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *host = new QLineEdit(e.host);
    host->setObjectName(QStringLiteral("printer-host"));
    host->setPlaceholderText(QStringLiteral("192.168.0.51"));
    auto *port = new QLineEdit(QString::number(e.port));
    port->setObjectName(QStringLiteral("printer-port"));
    port->setPlaceholderText(QStringLiteral("9100"));
    port->setInputMethodHints(Qt::ImhDigitsOnly);
    port->setFixedWidth(96);
    connect(host, &QLineEdit::textChanged, this,
            [this](const QString &text) { _values->edited.host = text.trimmed(); });
    connect(port, &QLineEdit::textChanged, this,
            [this](const QString &text) { _values->edited.port = portFromText(text); });
    row->addWidget(host, 1);
    row->addWidget(port);
    boxLayout->addLayout(row);
    boxLayout->addWidget(setupNote(
        bi(s,
           "Leave this empty to use the address set in the panel under Settings → Kitchens, which "
           "is where the layout and roll width come from too. Fill it in only when this machine "
           "reaches the printer at a different address.",
           "খালি রাখলে প্যানেলের সেটিংস → কিচেনে দেওয়া ঠিকানা ব্যবহার হবে; টিকিটের সাজ ও রোলের প্রস্থও "
           "সেখান থেকেই আসে। এই মেশিন থেকে প্রিন্টারের ঠিকানা আলাদা হলে তবেই এখানে লিখুন।")));
    field(bi(s, "Printer address (optional)", "প্রিন্টারের ঠিকানা (ঐচ্ছিক)"), box);
  }

  if (!kitchen) {
    // 9. Paper size (then the print mode of a receipt printer).
    field(bi(s, "Paper size", "কাগজের মাপ"), paperChips(paperSizesFor(e.role)));
    if (e.role == PrinterRole::receipt) modeField();
  }

  if (e.role != PrinterRole::label) {
    // 10. Paper cut.
    QCheckBox *cut = setupSwitch(bi(s, "Cut paper after printing", "প্রিন্টের পর কাগজ কাটুন"),
                                 QStringLiteral("printer-cut"), e.effectiveCut());
    connect(cut, &QCheckBox::toggled, this, [this, again](bool on) {
      _values->edited.cut = on;
      again();
    });
    _fields->addWidget(cut);
    QLabel *note = setupNote(bi(s,
                                "Off for a printer with a tear bar and no cutter. Printed through "
                                "the Windows driver, the driver’s own cut setting decides.",
                                "কাটার নেই (টিয়ার বার) এমন প্রিন্টারে বন্ধ রাখুন। Windows ড্রাইভার দিয়ে "
                                "ছাপলে ড্রাইভারের নিজের কাট সেটিং কাজ করে।"));
    note->setContentsMargins(0, 0, 0, 14);
    _fields->addWidget(note);
  }

  if (e.role == PrinterRole::receipt) {
    // 11. Cash drawer.
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *chips = new ChipRow;
    const CashDrawer drawer = e.drawer.value_or(defaultCashDrawer(e.url));
    const std::pair<CashDrawer, QString> choices[] = {
        {CashDrawer::paid, bi(s, "Every paid bill", "প্রতিটি পেইড বিলে")},
        {CashDrawer::cash, bi(s, "Cash bills only", "শুধু ক্যাশ বিলে")},
        {CashDrawer::off, bi(s, "Off", "বন্ধ")}};
    for (const auto &[choice, text] : choices) {
      const CashDrawer picked = choice;
      chips->add(text, QStringLiteral("printer-drawer-") + cashDrawerName(choice), drawer == choice,
                 [this, picked, again] {
                   _values->edited.drawer = picked;
                   again();
                 });
    }
    boxLayout->addWidget(chips);
    boxLayout->addWidget(
        setupNote(bi(s,
                     "Opens the drawer plugged into this printer’s drawer (DK) port when a paid "
                     "bill prints. Printed through the Windows driver and still shut? Switch the "
                     "drawer on in the driver’s settings.",
                     "বিল পেইড হয়ে প্রিন্ট হলে এই প্রিন্টারের ড্রয়ার (DK) পোর্টে লাগানো ক্যাশ ড্রয়ার খুলবে। "
                     "Windows ড্রাইভার দিয়ে ছাপলে না খুললে ড্রাইভারের সেটিংসে ড্রয়ার চালু করুন।")));
    field(bi(s, "Cash drawer", "ক্যাশ ড্রয়ার"), box);
  }

  if (e.role == PrinterRole::label) {
    // 12. Rotation, 13. offsets, 14. automatic labels.
    QCheckBox *rotate = setupSwitch(bi(s, "Rotate 180°", "১৮০° ঘুরিয়ে ছাপুন"),
                                    QStringLiteral("printer-rotate"), e.rotate180);
    connect(rotate, &QCheckBox::toggled, this, [this, again](bool on) {
      _values->edited.rotate180 = on;
      again();
    });
    _fields->addWidget(rotate);
    QLabel *rotateNote =
        setupNote(bi(s, "For stock that feeds in upside down", "কাগজ উল্টো করে ঢুকলে এটি চালু করুন"));
    rotateNote->setContentsMargins(0, 0, 0, 14);
    _fields->addWidget(rotateNote);
    _fields->addWidget(setupOffset(
        bi(s, "Lateral offset", "পাশের অবস্থান"), e.offsetXMm,
        [this, again](double value) {
          _values->edited.offsetXMm = value;
          again();
        },
        QStringLiteral("printer-offset-x")));
    _fields->addWidget(setupOffset(
        bi(s, "Longitudinal offset", "লম্বালম্বি অবস্থান"), e.offsetYMm,
        [this, again](double value) {
          _values->edited.offsetYMm = value;
          again();
        },
        QStringLiteral("printer-offset-y")));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    _fields->addWidget(divider);
    QCheckBox *autoLabels =
        setupSwitch(bi(s, "Print labels automatically", "অর্ডার হলেই লেবেল ছাপুন"),
                    QStringLiteral("printer-auto-labels"), e.autoPrint);
    connect(autoLabels, &QCheckBox::toggled, this, [this, again](bool on) {
      _values->edited.autoPrint = on;
      again();
    });
    _fields->addWidget(autoLabels);
    QLabel *autoNote = setupNote(bi(s, "Stickers come out as soon as an order is rung up",
                                    "অর্ডার নেওয়ার সঙ্গে সঙ্গে স্টিকার বেরিয়ে আসবে"));
    autoNote->setContentsMargins(0, 0, 0, 14);
    _fields->addWidget(autoNote);
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *chips = new ChipRow;
    chips->add(bi(s, "One per cup", "প্রতি কাপে একটি"), QStringLiteral("printer-per-unit"),
               e.perUnit, [this, again] {
                 _values->edited.perUnit = true;
                 again();
               });
    chips->add(bi(s, "One per line", "প্রতি লাইনে একটি"), QStringLiteral("printer-per-line"),
               !e.perUnit, [this, again] {
                 _values->edited.perUnit = false;
                 again();
               });
    boxLayout->addWidget(chips);
    boxLayout->addWidget(setupNote(bi(s, "Three milk teas print three stickers, one for each cup.",
                                      "তিনটি মিল্ক টি হলে তিনটি স্টিকার ছাপা হবে, প্রতি কাপে একটি।")));
    field(bi(s, "How many", "কতগুলো"), box);
  }

  const EditorProblem problem = editorProblem(e, v.onThisComputer);
  _message->setText(editorProblemText(s, problem));
  _save->setEnabled(problem == EditorProblem::none);
}

QCoro::Task<bool> showPrinterEditor(QWidget *context, AppState &state,
                                    std::shared_ptr<PrinterEditorValues> values,
                                    PrinterEditorContext editorContext) {
  if (!context || !context->window()) co_return false;
  auto *overlay = new Overlay(context, Overlay::Placement::BottomSheet);
  overlay->setObjectName(QStringLiteral("printer-editor-layer"));
  auto *sheet = new PrinterEditorSheet(state, std::move(values), std::move(editorContext));
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(sheet);
  overlay->setMinimumHeightShare(0.82);
  sheet->_overlay = overlay;
  QObject::connect(overlay, &Overlay::dismissRequested, sheet, &PrinterEditorSheet::dismiss);
  auto result = std::make_shared<Completion<bool>>(sheet->_result);
  QObject::connect(sheet, &QObject::destroyed, [result] { result->settle(false); });
  overlay->open(sheet->_save);
  QCoro::Task<bool> waiting = result->wait();
  const bool saved = co_await waiting;
  co_return saved;
}

QCoro::Task<std::optional<SystemPrinter>>
showWindowsPrinterPicker(QWidget *context, AppState &state, QList<SystemPrinter> candidates) {
  if (!context || !context->window()) co_return std::nullopt;
  auto *overlay = new Overlay(context, Overlay::Placement::BottomSheet);
  overlay->setObjectName(QStringLiteral("printer-picker-layer"));
  auto *sheet = new QWidget;
  sheet->setObjectName(QStringLiteral("printer-picker"));
  auto *layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(16, 8, 16, 16);
  layout->setSpacing(4);
  auto *handle = new QFrame;
  handle->setFixedSize(40, 4);
  handle->setFrameShape(QFrame::HLine);
  layout->addWidget(handle, 0, Qt::AlignHCenter);
  auto result = std::make_shared<Completion<std::optional<SystemPrinter>>>();
  QPointer<Overlay> guard(overlay);
  const auto close = [guard, result](std::optional<SystemPrinter> picked) {
    result->settle(std::move(picked));
    if (guard) {
      guard->hideLayer();
      guard->deleteLater();
    }
  };
  int index = 0;
  for (const SystemPrinter &printer : candidates) {
    const PrinterLink link = linkOf(printer.url);
    const KitIcon icon = link == PrinterLink::system ? KitIcon::receipt
                         : link == PrinterLink::usb  ? KitIcon::storefront
                                                     : KitIcon::infoOutline;
    auto *row = new QPushButton;
    row->setObjectName(QStringLiteral("printer-picker-") + QString::number(index++));
    row->setIcon(kitIcon(icon, ColorRole::primary));
    const QString subtitle = pickerSubtitle(state, printer);
    row->setText(buttonText(subtitle.isEmpty() ? printer.name
                                               : printer.name + QLatin1Char('\n') + subtitle));
    row->setAccessibleName(printer.name);
    setButtonKind(row, ButtonKind::text);
    const SystemPrinter picked = printer;
    QObject::connect(row, &QPushButton::clicked, overlay, [close, picked] { close(picked); });
    layout->addWidget(row);
  }
  layout->addStretch(1);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(sheet);
  QObject::connect(overlay, &Overlay::dismissRequested, overlay, [close] { close(std::nullopt); });
  // A window that closes takes the sheet with it: nothing picked.
  QObject::connect(overlay, &QObject::destroyed, [result] { result->settle(std::nullopt); });
  overlay->open();
  QCoro::Task<std::optional<SystemPrinter>> waiting = result->wait();
  std::optional<SystemPrinter> picked = co_await waiting;
  co_return picked;
}

} // namespace kordal
