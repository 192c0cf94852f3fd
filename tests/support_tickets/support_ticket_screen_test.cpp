/*
 * Tests the support-ticket screen against the fixture's fake server and window. Each case opens
 * the screen through openTicket, which waits until loading ends and lets queued events run. It
 * then drives the reply field, send button and attachment picker by object name. It checks what
 * the screen shows and the reply bodies the fake server recorded. Cases cover the offline and demo
 * composer locks, failed and successful sends, image-only replies, keeping a draft when a resize
 * lays the body out anew, scrolling to the thread's end, in-place thumbnail arrival and bubble
 * width limits. A plain test checks which schemes openWebAddress passes on.
 */
#include "support/wait_assert.h"
#include "support_fixture.h"

#include "features/support/support_attachment_picker.h"
#include "features/support/support_parts.h"
#include "features/support/support_thread.h"
#include "features/support/support_ticket_screen.h"
#include "ui/ui_file_picker.h"
#include "ui/ui_list_page.h"
#include "ui/ui_network_image.h"
#include "ui/ui_page_blocks.h"
#include "ui/ui_text_label.h"
#include "ui/ui_web_address.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace kordal {
namespace {

// Records the addresses handed to the system browser.
class UrlRecorder : public QObject {
  Q_OBJECT
public:
  // Filled by the open slot in arrival order, so the test can check both how many addresses
  // reached the handler and which ones.
  QList<QUrl> opened;
public Q_SLOTS:
  // Registered by name through QDesktopServices::setUrlHandler, so it has to be a slot; that is
  // why the class carries Q_OBJECT and the file includes its moc output at the end.
  void open(const QUrl &url) { opened << url; }
};

// Counts the paint events of the widget it filters.
class PaintCounter : public QObject {
public:
  // The count lives with the caller; the pointer must stay valid for as long as the filter is
  // installed.
  explicit PaintCounter(int *count) : _count(count) {}
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) ++*_count;
    // Returning false lets every event, paints included, carry on to the widget; the filter only
    // counts.
    return false;
  }

private:
  int *_count;
};

class SupportTicketTest : public SupportTest {
protected:
  SupportTicketScreen *openTicket(qint64 id) {
    // Screens go into one column on the fixture window. The first call creates the layout, and
    // later calls reuse it through a static_cast, which assumes any layout already there is a
    // QVBoxLayout.
    auto *column = window->layout() ? static_cast<QVBoxLayout *>(window->layout())
                                    : new QVBoxLayout(window.get());
    auto *screen = new SupportTicketScreen(*state, id);
    column->addWidget(screen);
    screen->show();
    // Loading is asynchronous. Waiting for loading() to clear means the caller gets either a
    // ticket or an error panel. settleEvents(3) then runs the layout and paint work queued by the
    // load.
    EXPECT_TRUE(waitUntil([screen] { return !screen->loading(); }));
    settleEvents(3);
    return screen;
  }
  void withTicket(Json ticket) {
    // Writes into the fake server's store, so it must run before openTicket for the ticket to be
    // served when the screen loads.
    server.withStore([&](Json &store) { store["supportTickets"].push_back(std::move(ticket)); });
  }
  std::vector<Json> replies(qint64 id) const {
    // The recorded JSON bodies of reply POSTs for this ticket, in the order they were sent.
    return bodiesOf("POST", "/api/tenant/support/tickets/" + std::to_string(id) + "/messages");
  }
};

TEST_F(SupportTicketTest, OfflineWithoutACopyIsNotFoundAndASeenTicketShowsLocked) {
  // Offline before ticket 2 was ever fetched, so there is no stored copy to fall back on.
  goOffline();
  SupportTicketScreen *unseen = openTicket(2);
  EXPECT_FALSE(unseen->ticket().has_value());
  ASSERT_NE(unseen->frame()->errorPanel(), nullptr);
  EXPECT_EQ(unseen->frame()->errorPanel()->messageLabel()->text(),
            QStringLiteral("Ticket not found"));
  ASSERT_NE(find<QPushButton>("support-ticket-back"), nullptr);
  // "&" shows as itself, not as a mnemonic ("Support _Tickets").
  EXPECT_EQ(find<QPushButton>("support-ticket-back")->text(), "Support && Tickets");
  // Deleting the screen takes it out of the layout, so the finds below only see the next screen.
  delete unseen;

  connectivity.setOnline(true);
  ASSERT_TRUE(waitUntil([&] { return state->isOnline(); }));
  // Opening ticket 1 online leaves a copy behind, and the offline open below reads that copy back.
  SupportTicketScreen *seen = openTicket(1);
  ASSERT_TRUE(seen->ticket().has_value());
  EXPECT_EQ(find<QWidget>("support-offline-notice"), nullptr);
  EXPECT_EQ(find<QWidget>("support-composer-blocked"), nullptr);
  delete seen;

  goOffline();
  // Same ticket while offline: the cached copy shows its three messages, with the offline notice
  // and a fully disabled composer.
  SupportTicketScreen *cached = openTicket(1);
  ASSERT_TRUE(cached->ticket().has_value());
  EXPECT_EQ(cached->ticket()->messages.size(), 3);
  EXPECT_NE(find<QWidget>("support-offline-notice"), nullptr);
  EXPECT_NE(find<QWidget>("support-message-3"), nullptr);
  ASSERT_NE(find<QWidget>("support-composer-blocked"), nullptr);
  const QString reason = QStringLiteral(
      "You are offline. Support tickets are sent live — reconnect to write to Kordal Support.");
  TicketThread *thread = cached->thread();
  ASSERT_NE(thread, nullptr);
  EXPECT_FALSE(thread->replyField()->isEnabled());
  EXPECT_FALSE(thread->sendButton()->isEnabled());
  EXPECT_FALSE(thread->picker()->attachButton()->isEnabled());
  // The lock reason sits on the send button's parent as a tooltip, so it covers the whole disabled
  // composer area.
  EXPECT_EQ(thread->sendButton()->parentWidget()->toolTip(), reason);
}

TEST_F(SupportTicketTest, TheDemoAccountCannotReply) {
  asDemo();
  SupportTicketScreen *screen = openTicket(1);
  ASSERT_NE(screen->thread(), nullptr);
  EXPECT_NE(find<QWidget>("support-composer-blocked"), nullptr);
  EXPECT_EQ(screen->thread()->sendButton()->parentWidget()->toolTip(),
            QStringLiteral("The public demo cannot open support tickets. Sign in to your own "
                           "restaurant to contact Kordal Support."));
}

TEST_F(SupportTicketTest, AFailedSendKeepsTheReplyAndSuccessClearsItAndReloads) {
  SupportTicketScreen *screen = openTicket(2);
  TicketThread *thread = screen->thread();
  ASSERT_NE(thread, nullptr);
  // Clears earlier requests so replies(2) counts only the sends made in this test.
  server.clearRequests();
  server.addFault("POST", "/api/tenant/support/tickets/2/messages",
                  fake::Fault::answer(500, R"({"message":"Support is down."})", 1));
  // Spaces and markup around the text: the failed send must leave this exact text in place, while
  // the successful body below is trimmed and keeps the markup as text.
  thread->replyField()->setPlainText(QStringLiteral("  <b>x</b>  "));
  click("support-reply-send");
  // The failure message joins a fixed prefix and the server's own message with " · ".
  EXPECT_TRUE(sawMessage(QStringLiteral("Something went wrong · Support is down.")));
  ASSERT_TRUE(waitUntil([&] { return !screen->sending(); }));
  EXPECT_EQ(thread->replyField()->toPlainText(), QStringLiteral("  <b>x</b>  "));

  // The second send succeeds, so the fault covered only the first request.
  click("support-reply-send");
  ASSERT_TRUE(waitUntil([&] { return thread->replyField()->toPlainText().isEmpty(); }));
  const auto bodies = replies(2);
  ASSERT_EQ(bodies.size(), 2u);
  // On success the body holds the trimmed text and an empty attachments array, in that key order.
  EXPECT_EQ(dumpJson(bodies[1]), R"({"message":"<b>x</b>","attachments":[]})");
  ASSERT_TRUE(
      waitUntil([&] { return screen->ticket() && screen->ticket()->messages.size() == 2; }));
  // The reload kept the thread on screen: no placeholder bars, the same thread.
  EXPECT_EQ(find<QWidget>("support-ticket-placeholder"), nullptr);
  // The reload kept the same TicketThread object rather than building a new one.
  EXPECT_EQ(screen->thread(), thread);
  // The thread shows the new message once its rows are rebuilt after the reload.
  const QString rowKey =
      QStringLiteral("support-message-") + QString::number(screen->ticket()->messages.last().id);
  QWidget *row = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (row = find<QWidget>(rowKey)) != nullptr; }));
  QLabel *text = row->findChild<QLabel *>(QStringLiteral("support-bubble-text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("<b>x</b>"));
  // Plain-text format is why the markup shows literally instead of being rendered.
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
}

TEST_F(SupportTicketTest, ImageOnlyReplyAndAttachmentCount) {
  SupportTicketScreen *screen = openTicket(2);
  TicketThread *thread = screen->thread();
  ASSERT_NE(thread, nullptr);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("shot.png"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Four bytes, so the sent size below is 4; no width is sent for this file.
  f.write("png!");
  f.close();
  // Replaces the file dialog so the attach button returns this path at once. It is reset to empty
  // afterwards so no later click reuses it.
  setFilesPickerForTests([path](const FilePickRequest &) { return QStringList{path}; });
  click("support-attach-image");
  ASSERT_TRUE(waitUntil([&] { return thread->attachments().size() == 1; }));
  setFilesPickerForTests({});
  settleEvents(3);
  ASSERT_TRUE(waitUntil([&] { return find<KitLabel>("support-reply-count") != nullptr; }));
  EXPECT_EQ(find<KitLabel>("support-reply-count")->text(), QStringLiteral("1/5"));
  server.clearRequests();
  click("support-reply-send");
  ASSERT_TRUE(waitUntil([&] { return thread->attachments().isEmpty(); }));
  const auto bodies = replies(2);
  ASSERT_EQ(bodies.size(), 1u);
  // An image-only reply still sends the message key, as an empty string.
  EXPECT_EQ(bodies[0]["message"], "");
  ASSERT_EQ(bodies[0]["attachments"].size(), 1u);
  EXPECT_EQ(dumpJson(bodies[0]["attachments"][0]).substr(0, 7), R"({"url":)");
  EXPECT_EQ(bodies[0]["attachments"][0]["name"], "shot.png");
  EXPECT_EQ(bodies[0]["attachments"][0]["size"], 4);
  EXPECT_TRUE(bodies[0]["attachments"][0]["width"].is_null());
}

TEST_F(SupportTicketTest, ASizeClassChangeKeepsTheUnsentReplyAndItsImages) {
  SupportTicketScreen *screen = openTicket(2);
  // QPointer turns null if the relayout deletes the old thread, so comparing and reading it stays
  // defined.
  QPointer<TicketThread> before = screen->thread();
  ASSERT_NE(before, nullptr);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("till.png"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("png!");
  f.close();
  setFilesPickerForTests([path](const FilePickRequest &) { return QStringList{path}; });
  click("support-attach-image");
  ASSERT_TRUE(waitUntil([&] { return before->attachments().size() == 1; }));
  setFilesPickerForTests({});
  before->replyField()->setPlainText(QStringLiteral("The till froze twice"));

  window->resize(480, 860); // wide to compact: the body is laid out anew
  // A new TicketThread object is the sign that the body has been rebuilt.
  ASSERT_TRUE(waitUntil([&] { return screen->thread() != before.data(); }));
  settleEvents(3);
  TicketThread *after = screen->thread();
  ASSERT_NE(after, nullptr);
  // The draft text, the attachment list and the picker's own list all carry over into the new
  // thread.
  EXPECT_EQ(after->replyField()->toPlainText(), QStringLiteral("The till froze twice"));
  ASSERT_EQ(after->attachments().size(), 1);
  EXPECT_EQ(after->attachments()[0].name, QStringLiteral("till.png"));
  EXPECT_EQ(after->picker()->attachments().size(), 1);
  ASSERT_NE(find<KitLabel>("support-reply-count"), nullptr);
  EXPECT_EQ(find<KitLabel>("support-reply-count")->text(), QStringLiteral("1/5"));

  server.clearRequests();
  click("support-reply-send");
  ASSERT_TRUE(waitUntil([&] { return after->replyField()->toPlainText().isEmpty(); }));
  EXPECT_TRUE(after->attachments().isEmpty());
  const auto bodies = replies(2);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["message"], "The till froze twice");
  ASSERT_EQ(bodies[0]["attachments"].size(), 1u);
  EXPECT_EQ(bodies[0]["attachments"][0]["name"], "till.png");

  // Laid out anew while a reply is being sent: once sent, the new thread holds no copy of it.
  ASSERT_TRUE(waitUntil([&] { return !screen->sending(); }));
  QPointer<TicketThread> sending = screen->thread();
  sending->replyField()->setPlainText(QStringLiteral("And the drawer"));
  // Delays the next request so the send is still in flight when the resize rebuilds the thread.
  server.addFault("POST", "/api/tenant/support/tickets/2/messages", fake::Fault::delay(500, 1));
  click("support-reply-send");
  ASSERT_TRUE(waitUntil([&] { return screen->sending(); }));
  window->resize(1280, 860);
  ASSERT_TRUE(waitUntil([&] { return screen->thread() != sending.data(); }));
  ASSERT_TRUE(waitUntil([&] { return !screen->sending(); }));
  settleEvents(3);
  EXPECT_TRUE(waitForEqual([&] { return replies(2).size(); }, 2u));
  // Once the delayed send finished, the rebuilt thread's field is empty; the sent text was not
  // carried into it.
  EXPECT_TRUE(screen->thread()->replyField()->toPlainText().isEmpty());
}

TEST_F(SupportTicketTest, TheThreadScrollsToItsEndOnOpenAndAfterANewMessage) {
  Json messages = Json::array();
  // Thirty messages, so the thread overflows the viewport. Odd numbers come from support and even
  // numbers from the tenant.
  for (int i = 1; i <= 30; ++i)
    messages.push_back(Json{{"id", 700 + i},
                            {"authorType", i % 2 ? "support" : "tenant"},
                            {"authorName", "Mina"},
                            {"body", "Line " + std::to_string(i) + " of a long conversation"},
                            {"createdAt", "2024-05-01T10:15:00Z"}});
  withTicket(Json{{"id", 7}, {"subject", "Long"}, {"status", "open"}, {"messages", messages}});
  SupportTicketScreen *screen = openTicket(7);
  ASSERT_NE(screen->thread(), nullptr);
  QScrollBar *bar = screen->frame()->scrollArea()->verticalScrollBar();
  QWidget *end = find<QWidget>("support-thread-end");
  ASSERT_NE(end, nullptr);
  const QWidget *viewport = screen->frame()->scrollArea()->viewport();
  // The end of the messages sits at the bottom edge of the page (the composer below it).
  const auto endBottom = [&] { return end->mapTo(viewport, QPoint(0, end->height())).y(); };
  // At the end means the bar has moved off the top and the end marker's bottom edge meets the
  // viewport's bottom edge.
  const auto atEnd = [&] { return bar->value() > 0 && endBottom() == viewport->height(); };
  ASSERT_TRUE(waitUntil(atEnd)) << endBottom() << " in " << viewport->height();
  // The page continues below the end marker, so the bar stops short of its maximum.
  EXPECT_LT(bar->value(), bar->maximum());

  // Scrolled to the top, so reaching the end again after the send must come from the screen
  // itself.
  bar->setValue(0);
  screen->thread()->replyField()->setPlainText(QStringLiteral("One more"));
  click("support-reply-send");
  ASSERT_TRUE(
      waitUntil([&] { return screen->ticket() && screen->ticket()->messages.size() == 31; }));
  EXPECT_TRUE(waitUntil(atEnd)) << endBottom() << " in " << viewport->height();

  // A reload with the same messages leaves the reader where they are.
  bar->setValue(0);
  // Runs a reload directly and drives the coroutine to completion with finish. The messages are
  // unchanged, so the scroll position must not move.
  QCoro::Task<> reload = screen->_load(false);
  finish(reload);
  settleEvents(5);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(SupportTicketTest, AThumbnailShowsItsPictureWhenItArrivesInPlace) {
  // A solid 400 by 300 picture in one colour, so a single centre pixel shows whether the picture
  // has been drawn.
  QImage red(400, 300, QImage::Format_RGB32);
  red.fill(QColor(220, 20, 20));
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
  }
  server.withStore([&](Json &store) {
    store["supportFiles"]["support/red.png"] =
        Json::binary(std::vector<std::uint8_t>(png.begin(), png.end()));
  });
  const std::string url = server.origin().toStdString() + "/storage/support/red.png";
  withTicket(Json{
      {"id", 8},
      {"subject", "Screen"},
      {"status", "open"},
      {"messages",
       Json::array({Json{
           {"id", 81},
           {"authorType", "tenant"},
           {"body", "See"},
           {"attachments",
            Json::array({Json{{"url", url}, {"name", "red.png"}, {"size", png.size()}}})}}})}});
  // Emptying the shared cache forces a fetch, so the delay fault on the GET applies.
  NetworkImageCache::shared().clear();
  // The delay holds the thumbnail in its loading state for the first pixel check.
  server.addFault("GET", "/storage/support/red.png", fake::Fault::delay(400, 1));
  SupportTicketScreen *screen = openTicket(8);
  ASSERT_NE(screen->thread(), nullptr);
  auto *thumb = find<SupportThumbnail>("support-thumbnail");
  ASSERT_NE(thumb, nullptr);
  QWidget *row = find<QWidget>("support-message-81");
  const QRect placed = thumb->geometry();
  // A 128 by 128 box; its centre is the point (64, 64) sampled below.
  EXPECT_EQ(thumb->size(), QSize(128, 128));
  const QPoint centre(64, 64);
  EXPECT_NE(thumb->grab().toImage().pixelColor(centre), QColor(220, 20, 20)); // still loading
  int paints = 0;
  PaintCounter counter(&paints);
  thumb->installEventFilter(&counter);
  settleEvents(2);
  // Zeroed after settling, so only paints that follow the picture's arrival are counted.
  paints = 0;

  const QString address = QString::fromStdString(url);
  ASSERT_TRUE(waitUntil([&] {
    // Cache entries are keyed by address and decode size, so the lookup uses the thumbnail's own
    // decode size.
    const auto look = NetworkImageCache::shared().peek(address, thumb->decodeSize());
    return look && look->status == NetworkImageCache::Status::ready;
  }));
  settleEvents(3);
  EXPECT_GE(paints, 1); // the arrival repaints it
  // The same row and box, now painted with the picture, decoded at the shown size.
  EXPECT_EQ(find<QWidget>("support-message-81"), row);
  // Same row object and same geometry: the picture arrived without any relayout.
  EXPECT_EQ(thumb->geometry(), placed);
  EXPECT_EQ(thumb->grab().toImage().pixelColor(centre), QColor(220, 20, 20));
  const auto look = NetworkImageCache::shared().peek(address, thumb->decodeSize());
  ASSERT_TRUE(look.has_value());
  // The stored pixmap has the thumbnail's decode size, not the source's 400 by 300.
  EXPECT_EQ(look->pixmap.size(), thumb->decodeSize());
}

TEST_F(SupportTicketTest, ResolvedNoticeAuthorsAndBubbleWidths) {
  withTicket(parseJson(std::string_view(R"({"id": 9, "subject": "Done", "status": "resolved",
      "messages": [{"id": 91, "authorType": "system", "body": "Note"},
                   {"id": 92, "authorType": "support", "authorName": "Mina", "body": "Fixed"}]})")));
  SupportTicketScreen *screen = openTicket(9);
  ASSERT_NE(screen->thread(), nullptr);
  EXPECT_NE(find<QWidget>("support-resolved-notice"), nullptr);
  QWidget *system = find<QWidget>("support-message-91");
  ASSERT_NE(system, nullptr);
  // A system message is laid out left-to-right. With no author name it shows a dash as its author.
  EXPECT_EQ(system->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(system->findChild<KitLabel *>(QStringLiteral("support-message-author"))->text(),
            QStringLiteral("—"));

  // Worked values: a width of 400 limits bubbles to 340, a width of 1000 to 672.
  EXPECT_DOUBLE_EQ(TicketThread::bubbleLimit(400), 340);
  EXPECT_DOUBLE_EQ(TicketThread::bubbleLimit(1000), 672);
  TicketThread *thread = screen->thread();
  // Reparenting to null makes the thread a top-level window, so it can be resized apart from the
  // screen's layout. The test then owns it and deletes it below.
  thread->setParent(nullptr);
  thread->resize(400, 600);
  thread->show();
  settleEvents(3);
  QWidget *bubble = thread->findChild<QWidget *>(QStringLiteral("support-bubble"));
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->maximumWidth(), 340);
  thread->resize(1000, 600);
  settleEvents(3);
  // The limit follows the resize after further events, hence the wait instead of a direct check.
  EXPECT_TRUE(waitForEqual([&] { return bubble->maximumWidth(); }, 672));
  delete thread;
}

TEST(SupportWebAddress, OnlyHttpAndHttpsOpen) {
  UrlRecorder recorder;
  // http, https and file all point at the recorder, so any address openWebAddress passes on is
  // recorded rather than opened in a real browser.
  QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
  // A file address, a script scheme and a bare path are all refused with false.
  EXPECT_FALSE(openWebAddress(QStringLiteral("file:///etc/passwd")));
  EXPECT_FALSE(openWebAddress(QStringLiteral("javascript:alert(1)")));
  EXPECT_FALSE(openWebAddress(QStringLiteral("/storage/support/a.png")));
  EXPECT_TRUE(openWebAddress(QStringLiteral("https://example.test/a.png")));
  QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  // Only the https address reached a handler.
  ASSERT_EQ(recorder.opened.size(), 1);
  EXPECT_EQ(recorder.opened[0].toString(), QStringLiteral("https://example.test/a.png"));
}

} // namespace
} // namespace kordal

#include "support_ticket_screen_test.moc"
