#pragma once
// The two sheets of the menu authoring page: the suggested-sets generator (a grid of restaurant
// types, then that type's drafts in English or Bengali) and the CSV import (pasted text or a
// chosen file, reparsed on every change, with a status line and a preview).

#include "features/menu/menu_authoring_parts.h"
#include "features/menu/model/menu_csv.h"
#include "features/menu/model/menu_presets.h"

#include <QList>
#include <QString>

#include <optional>

class QButtonGroup;
class QGridLayout;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace kordal {

class KitLabel;

// "English" / "বাংলা", one of the two always chosen.
class NameLanguagePicker : public QWidget {
  Q_OBJECT
public:
  NameLanguagePicker(AppState &state, const QString &value,
                     std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
  void setValue(const QString &value);
  QString value() const { return _value; }
  // A click on a segment, as the user makes it.
  void choose(const QString &value);
  void setPickerEnabled(bool enabled);

private:
  QString _value;
  QPushButton *_english = nullptr;
  QPushButton *_bengali = nullptr;
  std::function<void(const QString &)> _onChanged;
};

class GeneratorSheet : public AuthoringSheet {
  Q_OBJECT
public:
  GeneratorSheet(AppState &state, QString title, QList<PresetTypeOption> options,
                 CreateDrafts create, AfterWrite afterWrite, QWidget *parent = nullptr);
  bool busy() const override { return _busy; }

  // The user's steps, as the tiles, back button, picker and checkboxes make them.
  void chooseOption(int index);
  void goBack();
  void relabel(const QString &language);
  QCoro::Task<> create();

  const QList<MenuDraft> &drafts() const { return *_drafts; }
  std::optional<int> chosen() const { return _chosen; }
  QString nameLanguage() const { return _language; }
  SheetFrame *frame() const { return _frame; }
  DraftReview *review() const { return _review; }
  NameLanguagePicker *languagePicker() const { return _picker; }
  QString resultBannerText() const;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  template <typename Sheet> friend QCoro::Task<> createTickedDrafts(Sheet *sheet);
  void _refresh();
  void _layoutGrid();

  AppState &_state;
  QString _title;
  QList<PresetTypeOption> _options;
  CreateDrafts _create;
  AfterWrite _afterWrite;
  QString _language;
  std::optional<int> _chosen;
  SharedDrafts _drafts;
  bool _busy = false;
  std::optional<BulkResult> _lastResult;
  int _columns = 0;

  SheetFrame *_frame = nullptr;
  QStackedWidget *_pages = nullptr;
  QWidget *_grid = nullptr;
  QGridLayout *_gridLayout = nullptr;
  QList<QWidget *> _tiles;
  QVBoxLayout *_reviewColumn = nullptr;
  QWidget *_banner = nullptr;
  NameLanguagePicker *_picker = nullptr;
  DraftReview *_review = nullptr;
};

// Parsed CSV text as drafts (selected, idle), with the skipped lines and the header flag.
// Items without a usable price come unticked, their problem beside them.
struct CsvParsedDrafts {
  QList<MenuDraft> drafts;
  QList<CsvPriceProblem> priceProblems; // one per draft
  QList<int> skipped;
  QList<int> notText; // of skipped: a cell held a control character
  bool headerDetected = false;
};
using CsvDraftParse = std::function<CsvParsedDrafts(const QString &text)>;
CsvParsedDrafts parseItemCsvDrafts(const QString &text);
CsvParsedDrafts parseCategoryCsvDrafts(const QString &text);
// The muted line under the box: header or not, "<n> rows ready", the ignored lines, the lines
// that held no text, the rows left unticked for their price.
QString csvImportStatus(const AppState &state, const CsvParsedDrafts &parsed);

class CsvImportSheet : public AuthoringSheet {
  Q_OBJECT
public:
  using Template = std::function<QString(const QString &language)>;
  CsvImportSheet(AppState &state, QString title, Template csvTemplate, CsvDraftParse parse,
                 CreateDrafts create, AfterWrite afterWrite, QWidget *parent = nullptr);
  bool busy() const override { return _busy; }

  QPlainTextEdit *box() const { return _box; }
  SheetFrame *frame() const { return _frame; }
  DraftReview *review() const { return _review; }
  const QList<MenuDraft> &drafts() const { return *_drafts; }
  QString statusText() const;
  bool showsNoRowsBanner() const;
  QString resultBannerText() const;

  QCoro::Task<> pickFile();
  void fillSample();
  QCoro::Task<> create();
  // A chosen file is being read and parsed (off the GUI thread).
  bool reading() const { return _reading; }
  // The chosen file whose rows are shown; none while the box is the source.
  std::optional<QString> fileName() const { return _fileName; }
  int parseCount() const { return _parses; }
  // How long typing must pause before the box is parsed again.
  static constexpr int kTypingPauseMs = 300;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  template <typename Sheet> friend QCoro::Task<> createTickedDrafts(Sheet *sheet);
  void _onTextChanged();
  void _reparse();
  void _apply(CsvParsedDrafts parsed);
  void _refresh();

  AppState &_state;
  QString _title;
  Template _template;
  CsvDraftParse _parse;
  CreateDrafts _create;
  AfterWrite _afterWrite;
  SharedDrafts _drafts;
  QString _statusLine;
  bool _busy = false;
  bool _reading = false;
  std::optional<QString> _fileName;
  quint64 _generation = 0;
  int _parses = 0;
  bool _typing = false; // a key or an input method event of the box is being handled
  QTimer *_pause = nullptr;
  std::optional<BulkResult> _lastResult;

  SheetFrame *_frame = nullptr;
  QVBoxLayout *_column = nullptr;
  QWidget *_banner = nullptr;
  QPlainTextEdit *_box = nullptr;
  QPushButton *_choose = nullptr;
  QPushButton *_sample = nullptr;
  KitLabel *_status = nullptr;
  QWidget *_noRows = nullptr;
  KitLabel *_previewHeading = nullptr;
  DraftReview *_review = nullptr;
};

} // namespace kordal
