/*
 * Builds the printer editor and the system printer picker, each a bottom sheet on an Overlay that
 * a coroutine awaits until it settles. The editor changes a PrinterEditorValues shared with its
 * caller in place: each chip, switch and offset writes into those values and calls _rebuild, which
 * clears the fields layout and lays every row out again from the values, so the rows shown always
 * follow the current role, kitchen and connection choices. Save settles the sheet's result with
 * true only while editorProblem reports none; Cancel settles false, and so does the sheet's
 * destruction. The picker lists the candidates as rows and settles with the chosen printer, or
 * with nullopt when it is dismissed or destroyed.
 */
#include "features/printing_ui/printing_setup_editor.h"

#include "app_state/app_state.h"
#include "features/printing/printing_receipt_printer.h"
#include "features/printing_ui/printing_setup_cards.h"
#include "features/printing_ui/printing_ui_texts.h"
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

// A row of choice chips.
class ChipRow : public QWidget {
public:
  // The chips go into a FlowLayout, so a row of choices wraps onto more lines when the sheet is
  // narrow.
  explicit ChipRow(QWidget *parent = nullptr) : QWidget(parent), _flow(new FlowLayout(this, 8, 8)) {
    // No margins, so the chips line up with the field label above them.
    _flow->setContentsMargins(0, 0, 0, 0);
  }
  // Every chip is checkable, so the selected choice shows as checked; the chip is returned for
  // callers that need it.
  QPushButton *add(const QString &text, const QString &key, bool selected,
                   std::function<void()> action) {
    auto *chip = new QPushButton(buttonText(text));
    chip->setObjectName(key);
    chip->setCheckable(true);
    chip->setChecked(selected);
    // A click on a checkable button flips its check state first; putting back the state the chip
    // was built with keeps it from flipping on its own, and the rebuild that the action triggers
    // shows the new choice instead.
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

// Turns any character that is not a letter or a digit into '-', so a size can be part of an object
// name: "2.25 in" becomes "2-25-in", while "58mm" stays as it is.
QString keyPart(QString text) {
  for (QChar &c : text)
    if (!c.isLetterOrNumber()) c = QLatin1Char('-');
  return text;
}

} // namespace

// Builds the fixed frame once (handle, scroll area with the title and the fields layout, and the
// bottom bar with Cancel, message and Save), then fills the fields through _rebuild. The values
// are held through a shared pointer, so the caller reads the edits after the sheet settles.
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
  // Spacing 0: each field piece brings its own gap below it (setupField's 14, or the 14 bottom
  // margin set on the notes), so the rows keep an even rhythm.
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
  // Caps the message at two lines plus 4 px, so a long problem text never makes the bottom bar
  // taller.
  _message->setMaximumHeight(_message->fontMetrics().lineSpacing() * 2 + 4);
  setTextRole(_message, TextRole::caption);
  setInk(_message, ColorRole::secondaryText);
  _save = new QPushButton(state.bilingual(PrintingText::savePrinter));
  _save->setObjectName(QStringLiteral("printer-editor-save"));
  setButtonKind(_save, ButtonKind::primary);
  connect(_cancel, &QPushButton::clicked, this, [this] { _close(false); });
  // Host and port edits write the values without a rebuild, so the Save button's enabled state can
  // be older than the values; checking again here reads the latest ones before saving.
  connect(_save, &QPushButton::clicked, this, [this] {
    if (editorProblem(_values->edited, _values->onThisComputer) == EditorProblem::none)
      _close(true);
  });
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(side, 6, side, 12);
  bar->setSpacing(Spacing::md);
  bar->addWidget(_cancel);
  bar->addWidget(_message, 1);
  bar->addWidget(_save);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, Spacing::sm, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(handle, 0, Qt::AlignHCenter);
  layout->addWidget(scroll, 1);
  layout->addLayout(bar);
  _rebuild();
}

// _closed makes this run once: Cancel, Save and the dismiss path can each call it, and only the
// first settles the result. _overlay is set only by showPrinterEditor; without it the sheet just
// settles.
void PrinterEditorSheet::_close(bool saved) {
  if (_closed) return;
  _closed = true;
  _result.settle(saved);
  if (_overlay) {
    _overlay->hideLayer();
    _overlay->deleteLater();
  }
}

// Stores the kitchen and presets the auto-print choice. With editing allowed and a station whose
// auto print is off, autoChoice becomes true, so the switch comes up on; otherwise it is cleared
// and the station's own setting shows. Example: station 7 with autoPrint false and canEditSettings
// true gives autoChoice true; a station with autoPrint true gives nullopt, and _autoFor then
// returns true from the station.
void PrinterEditorSheet::_pickStation(qint64 id) {
  _values->edited.kitchenId = id;
  const std::optional<detail::Station> station = stationById(_context.stations, id);
  _values->autoChoice = _context.canEditSettings && station && !station->autoPrint
                            ? std::optional<bool>(true)
                            : std::nullopt;
}

// The user's choice once there is one, otherwise the station's own auto-print setting.
bool PrinterEditorSheet::_autoFor(const detail::Station &station) const {
  return _values->autoChoice.value_or(station.autoPrint);
}

// Lays out every field again from the current values, in the numbered order below. Each handler
// writes its value and then calls again, so one change can show or hide whole groups, for example
// picking the kitchen role adds the kitchen and connection rows.
void PrinterEditorSheet::_rebuild() {
  clearLayout(_fields);
  ConfiguredPrinter &e = _values->edited;
  PrinterEditorValues &v = *_values;
  const AppState &s = _state;
  const auto again = [this] { _rebuild(); };

  // Title: the name when there is one, else the URL when set, else the generic kitchen printer
  // text. Example: a URL with an empty name shows the URL.
  _title->setText(!e.url.isEmpty() ? (e.name.isEmpty() ? e.url : e.name)
                                   : s.bilingual(PrintingText::kitchenPrinter));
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
                   // The rebuild that follows lays out the fields of the new role.
                   setPrinterRole(_values->edited, role);
                   again();
                 });
    field(s.bilingual(PrintingText::whatItPrints), chips);
  }

  if (kitchen) {
    // 2. Kitchen.
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    // With no stations only the note and the "mine" chip show, so the user can still pick the
    // login-based choice.
    if (_context.stations.isEmpty())
      boxLayout->addWidget(setupNote(s.bilingual(PrintingText::noKitchenStationsTo)));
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
    chips->add(s.bilingual(PrintingText::myKitchensByLogin), QStringLiteral("printer-station-mine"),
               e.mine, [this, again] {
                 _values->edited.mine = true;
                 _values->edited.kitchenId.reset();
                 _values->autoChoice.reset();
                 again();
               });
    boxLayout->addWidget(chips);
    field(s.bilingual(PrintingText::whichKitchen), box);

    // 3. Connection.
    auto *connection = new ChipRow;
    connection->add(s.bilingual(PrintingText::toThisComputer),
                    QStringLiteral("printer-connection-computer"), v.onThisComputer, [this, again] {
                      _values->onThisComputer = true;
                      again();
                    });
    connection->add(s.bilingual(PrintingText::networkIpAddress),
                    QStringLiteral("printer-connection-network"), !v.onThisComputer, [this, again] {
                      _values->onThisComputer = false;
                      again();
                    });
    field(s.bilingual(PrintingText::howItIsConnected), connection);

    // 4. What the kitchen choice means, below the connection: picking a kitchen never moves
    // the rows above it.
    if (e.mine) {
      QStringList names;
      for (qint64 id : _context.kitchenIds)
        if (const auto station = stationById(_context.stations, id)) names << station->name;
      QLabel *note =
          setupNote(names.isEmpty() ? s.bilingual(PrintingText::printsTheKitchensAssigned)
                                    : s.bilingual(PrintingText::printsForYourKitchens)
                                          .arg(names.join(QStringLiteral(", "))));
      note->setObjectName(QStringLiteral("printer-mine-note"));
      note->setContentsMargins(0, 0, 0, 14);
      _fields->addWidget(note);
    } else {
      // Nothing shows here when the kitchen id is unset or matches no station.
      if (const auto station = stationById(_context.stations, e.kitchenId)) {
        // Users who can edit settings get a switch that writes the choice; everyone else gets a
        // note in the success or danger tone showing the station's current setting.
        if (_context.canEditSettings) {
          auto *autoBox = new QWidget;
          auto *autoLayout = new QVBoxLayout(autoBox);
          autoLayout->setContentsMargins(0, 0, 0, 14);
          QCheckBox *toggle =
              setupSwitch(s.bilingual(PrintingText::printThisKitchensOrders),
                          QStringLiteral("printer-kitchen-auto"), _autoFor(*station));
          // Any toggle sets autoChoice explicitly, so from then on it overrides the station's own
          // setting in _autoFor.
          connect(toggle, &QCheckBox::toggled, this, [this, again](bool on) {
            _values->autoChoice = on;
            again();
          });
          autoLayout->addWidget(toggle);
          autoLayout->addWidget(
              setupNote(s.bilingual(PrintingText::theMomentAnOrderReaches).arg(station->name)));
          _fields->addWidget(autoBox);
        } else {
          QLabel *note =
              station->autoPrint
                  ? setupNote(s.bilingual(PrintingText::kitchenPrintsByItself).arg(station->name),
                              SetupTone::success)
                  : setupNote(s.bilingual(PrintingText::autoPrintIsOffFor).arg(station->name),
                              SetupTone::danger);
          note->setObjectName(QStringLiteral("printer-kitchen-auto-note"));
          note->setContentsMargins(0, 0, 0, 14);
          _fields->addWidget(note);
        }
      }
    }
  }

  // Captures e and again by reference, so it is only used within this rebuild. A chip is selected
  // only when paperSize matches its text exactly.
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
  // The chips and the note follow effectiveMode(), not the raw mode field; picking a chip stores
  // that mode explicitly.
  const auto modeField = [&] {
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *chips = new ChipRow;
    const PrintMode mode = e.effectiveMode();
    chips->add(s.bilingual(PrintingText::thermalPrinterEscPos),
               QStringLiteral("printer-mode-escpos"), mode == PrintMode::escpos, [this, again] {
                 _values->edited.mode = PrintMode::escpos;
                 again();
               });
    chips->add(s.bilingual(PrintingText::driverModeText), QStringLiteral("printer-mode-driver"),
               mode == PrintMode::driver, [this, again] {
                 _values->edited.mode = PrintMode::driver;
                 again();
               });
    boxLayout->addWidget(chips);
    boxLayout->addWidget(setupNote(mode == PrintMode::escpos
                                       ? s.bilingual(PrintingText::sendsTheSlipStraight)
                                       : s.bilingual(PrintingText::driverModeNote)));
    field(s.bilingual(PrintingText::howItPrints), box);
  };

  // A kitchen printer on this computer is chosen from the system printer queues and gets a roll
  // width of 58mm or 80mm plus the print mode.
  if (kitchen && v.onThisComputer) {
    // 5. Windows printer, 6. roll width, 7. print mode.
    if (!_context.windowsPrinters.isEmpty()) {
      auto *chips = new ChipRow;
      int index = 0;
      for (const SystemPrinter &printer : _context.windowsPrinters) {
        // Each chip keeps its own copy of the printer; the object names use the running index, not
        // the printer's name.
        const SystemPrinter picked = printer;
        chips->add(printer.name, QStringLiteral("printer-queue-") + QString::number(index++),
                   e.url == printer.url, [this, picked, again] {
                     // Picking a queue takes its URL, clears the name (so the title shows the URL)
                     // and takes the driver from the model, or an empty driver when there is no
                     // model.
                     _values->edited.url = picked.url;
                     _values->edited.name.clear();
                     _values->edited.driver = picked.model.value_or(QString());
                     again();
                   });
      }
      field(s.bilingual(PrintingText::printer), chips);
    } else {
#ifdef _WIN32
      // Which note shows is fixed when the code is compiled: one text on Windows, another on other
      // systems.
      QLabel *note = setupNote(s.bilingual(PrintingText::windowsShowsNoPrinters));
#else
      QLabel *note = setupNote(s.bilingual(PrintingText::theSystemsPrinterSettings));
#endif
      note->setObjectName(QStringLiteral("printer-queue-none"));
      field(s.bilingual(PrintingText::printer), note);
    }
    field(s.bilingual(PrintingText::rollWidth),
          paperChips({QStringLiteral("58mm"), QStringLiteral("80mm")}));
    modeField();
  }

  // A network kitchen printer takes a host and a port instead of a queue.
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
    // These edits write the values directly and do not rebuild: a rebuild would replace the line
    // edits while the user types in them.
    connect(host, &QLineEdit::textChanged, this,
            [this](const QString &text) { _values->edited.host = text.trimmed(); });
    connect(port, &QLineEdit::textChanged, this,
            [this](const QString &text) { _values->edited.port = portFromText(text); });
    row->addWidget(host, 1);
    row->addWidget(port);
    boxLayout->addLayout(row);
    boxLayout->addWidget(setupNote(s.bilingual(PrintingText::leaveThisEmptyTo)));
    field(s.bilingual(PrintingText::printerAddressOptional), box);
  }

  // Receipt and label printers pick from the paper sizes of their role; only a receipt printer
  // also gets the print mode.
  if (!kitchen) {
    // 9. Paper size (then the print mode of a receipt printer).
    field(s.bilingual(PrintingText::paperSize), paperChips(paperSizesFor(e.role)));
    if (e.role == PrinterRole::receipt) modeField();
  }

  // The cut switch shows for receipt and kitchen printers and starts from effectiveCut(); toggling
  // stores an explicit value.
  if (e.role != PrinterRole::label) {
    // 10. Paper cut.
    QCheckBox *cut = setupSwitch(s.bilingual(PrintingText::cutPaperAfterPrinting),
                                 QStringLiteral("printer-cut"), e.effectiveCut());
    connect(cut, &QCheckBox::toggled, this, [this, again](bool on) {
      _values->edited.cut = on;
      again();
    });
    _fields->addWidget(cut);
    // A network kitchen printer gets the server's bytes: no driver is involved.
    QLabel *note =
        setupNote(kitchen && !v.onThisComputer ? s.bilingual(PrintingText::offForATearBar)
                                               : s.bilingual(PrintingText::cutNote));
    note->setContentsMargins(0, 0, 0, 14);
    _fields->addWidget(note);
  }

  if (e.role == PrinterRole::receipt) {
    // 11. Cash drawer.
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *chips = new ChipRow;
    // Uses the stored drawer choice, or defaultCashDrawer for the URL when none is stored, so the
    // chip of the default shows as selected until the user picks one.
    const CashDrawer drawer = e.drawer.value_or(defaultCashDrawer(e.url));
    const std::pair<CashDrawer, QString> choices[] = {
        {CashDrawer::paid, s.bilingual(PrintingText::everyPaidBill)},
        {CashDrawer::cash, s.bilingual(PrintingText::cashBillsOnly)},
        {CashDrawer::off, s.bilingual(PrintingText::offText)}};
    for (const auto &[choice, text] : choices) {
      const CashDrawer picked = choice;
      chips->add(text, QStringLiteral("printer-drawer-") + cashDrawerName(choice), drawer == choice,
                 [this, picked, again] {
                   _values->edited.drawer = picked;
                   again();
                 });
    }
    boxLayout->addWidget(chips);
    boxLayout->addWidget(setupNote(s.bilingual(PrintingText::drawerNote)));
    field(s.bilingual(PrintingText::cashDrawer), box);
  }

  // Only label printers get rotation, the two offsets (each press ±0.5 within -5..5), automatic
  // labels and the per-cup or per-line count.
  if (e.role == PrinterRole::label) {
    // 12. Rotation, 13. offsets, 14. automatic labels.
    QCheckBox *rotate = setupSwitch(s.bilingual(PrintingText::rotate180),
                                    QStringLiteral("printer-rotate"), e.rotate180);
    connect(rotate, &QCheckBox::toggled, this, [this, again](bool on) {
      _values->edited.rotate180 = on;
      again();
    });
    _fields->addWidget(rotate);
    QLabel *rotateNote = setupNote(s.bilingual(PrintingText::forStockThatFeeds));
    rotateNote->setContentsMargins(0, 0, 0, 14);
    _fields->addWidget(rotateNote);
    _fields->addWidget(setupOffset(
        s.bilingual(PrintingText::lateralOffset), e.offsetXMm,
        [this, again](double value) {
          _values->edited.offsetXMm = value;
          again();
        },
        QStringLiteral("printer-offset-x")));
    _fields->addWidget(setupOffset(
        s.bilingual(PrintingText::longitudinalOffset), e.offsetYMm,
        [this, again](double value) {
          _values->edited.offsetYMm = value;
          again();
        },
        QStringLiteral("printer-offset-y")));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    _fields->addWidget(divider);
    QCheckBox *autoLabels = setupSwitch(s.bilingual(PrintingText::printLabelsAutomatically),
                                        QStringLiteral("printer-auto-labels"), e.autoPrint);
    connect(autoLabels, &QCheckBox::toggled, this, [this, again](bool on) {
      _values->edited.autoPrint = on;
      again();
    });
    _fields->addWidget(autoLabels);
    QLabel *autoNote = setupNote(s.bilingual(PrintingText::stickersComeOutAs));
    autoNote->setContentsMargins(0, 0, 0, 14);
    _fields->addWidget(autoNote);
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *chips = new ChipRow;
    // The two count chips are selected by perUnit and by its negation, so exactly one is ever
    // checked.
    chips->add(s.bilingual(PrintingText::onePerCup), QStringLiteral("printer-per-unit"), e.perUnit,
               [this, again] {
                 _values->edited.perUnit = true;
                 again();
               });
    chips->add(s.bilingual(PrintingText::onePerLine), QStringLiteral("printer-per-line"),
               !e.perUnit, [this, again] {
                 _values->edited.perUnit = false;
                 again();
               });
    boxLayout->addWidget(chips);
    boxLayout->addWidget(setupNote(s.bilingual(PrintingText::threeMilkTeasPrint)));
    field(s.bilingual(PrintingText::howMany), box);
  }

  // Each rebuild ends by checking the values again: the message shows the problem text, and Save
  // is enabled only when there is no problem.
  const EditorProblem problem = editorProblem(e, v.onThisComputer);
  _message->setText(editorProblemText(s, problem));
  _save->setEnabled(problem == EditorProblem::none);
}

// Shows the editor as a bottom sheet and resolves to true only when the user saves. Returns false
// at once when there is no context widget or it has no window.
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
  // Asks the overlay to give the sheet at least a 0.82 share of the height.
  overlay->setMinimumHeightShare(0.82);
  sheet->_overlay = overlay;
  QObject::connect(overlay, &Overlay::dismissRequested, sheet, &PrinterEditorSheet::dismiss);
  // The result is held through a shared pointer so that the destroyed handler below, which lives
  // longer than the sheet, still has it to settle.
  auto result = std::make_shared<Completion<bool>>(sheet->_result);
  // When the sheet is destroyed without Save or Cancel, for example because the window closes,
  // this settles the result as not saved, so the awaiting caller gets an answer.
  QObject::connect(sheet, &QObject::destroyed, [result] { result->settle(false); });
  overlay->open(sheet->_save);
  // The wait is taken as a task first, then awaited; the coroutine resumes once one of the paths
  // above settles the result.
  QCoro::Task<bool> waiting = result->wait();
  const bool saved = co_await waiting;
  co_return saved;
}

// Shows the candidates as tappable rows in a bottom sheet and resolves to the picked printer, or
// to nullopt when none is picked.
QCoro::Task<std::optional<SystemPrinter>>
showWindowsPrinterPicker(QWidget *context, AppState &state, QList<SystemPrinter> candidates) {
  if (!context || !context->window()) co_return std::nullopt;
  auto *overlay = new Overlay(context, Overlay::Placement::BottomSheet);
  overlay->setObjectName(QStringLiteral("printer-picker-layer"));
  auto *sheet = new QWidget;
  sheet->setObjectName(QStringLiteral("printer-picker"));
  auto *layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(Spacing::lg, Spacing::sm, Spacing::lg, Spacing::lg);
  layout->setSpacing(Spacing::xs);
  auto *handle = new QFrame;
  handle->setFixedSize(40, 4);
  handle->setFrameShape(QFrame::HLine);
  layout->addWidget(handle, 0, Qt::AlignHCenter);
  auto result = std::make_shared<Completion<std::optional<SystemPrinter>>>();
  // The guard turns null once the overlay is deleted, so a close that runs after that still
  // settles the result but no longer touches the overlay.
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
    // The icon follows the link kind of the URL: system gives the receipt icon, usb the storefront
    // icon, and any other kind the info icon.
    const KitIcon icon = link == PrinterLink::system ? KitIcon::receipt
                         : link == PrinterLink::usb  ? KitIcon::storefront
                                                     : KitIcon::infoOutline;
    auto *row = new QPushButton;
    row->setObjectName(QStringLiteral("printer-picker-") + QString::number(index++));
    row->setIcon(kitIcon(icon, ColorRole::primary));
    const QString subtitle = pickerSubtitle(state, printer);
    // The subtitle goes on a second line only when it is not empty; the accessible name is always
    // just the printer name.
    row->setText(buttonText(subtitle.isEmpty() ? printer.name
                                               : printer.name + QLatin1Char('\n') + subtitle));
    row->setAccessibleName(printer.name);
    setButtonKind(row, ButtonKind::text);
    const SystemPrinter picked = printer;
    // The overlay is the context object, so the click handler goes away together with the overlay.
    QObject::connect(row, &QPushButton::clicked, overlay, [close, picked] { close(picked); });
    layout->addWidget(row);
  }
  layout->addStretch(1);
  auto *frame = new QVBoxLayout(overlay->panel());
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(sheet);
  // Dismissing the overlay closes it with nothing picked.
  QObject::connect(overlay, &Overlay::dismissRequested, overlay, [close] { close(std::nullopt); });
  // A window that closes takes the sheet with it: nothing picked.
  QObject::connect(overlay, &QObject::destroyed, [result] { result->settle(std::nullopt); });
  overlay->open();
  // The coroutine waits here until a row, a dismiss or the overlay's destruction settles the
  // result.
  QCoro::Task<std::optional<SystemPrinter>> waiting = result->wait();
  std::optional<SystemPrinter> picked = co_await waiting;
  co_return picked;
}

} // namespace kordal

#include "moc_printing_setup_editor.cpp"
