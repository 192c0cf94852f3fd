// Support tickets: the list (messages left out), one ticket with its thread, new tickets,
// replies, and image uploads whose bytes are kept and served again under "/storage/".
// While the store's "supportTicketsAsData" is true the list comes as {"data": [...]}.
#include "support/fake_api/fake_api_internal.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace kordal::fake::detail {

namespace {

Json &supportTickets(Json &store) {
  if (!store["supportTickets"].is_array()) store["supportTickets"] = Json::array();
  return store["supportTickets"];
}

long long supportPathId(const RecordedRequest &request) {
  const std::string id = request.param("id");
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return -1;
  return integer(Json(id));
}

std::string supportText(const Json &body, const char *key) {
  const Json &value = body.is_object() && body.contains(key) ? body[key] : Json();
  return value.is_string() ? value.get<std::string>() : std::string();
}

bool supportBlank(const std::string &text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

Json supportAttachmentsOf(const Json &body) {
  const Json &value =
      body.is_object() && body.contains("attachments") ? body["attachments"] : Json();
  return value.is_array() ? value : Json::array();
}

std::string supportAuthor(const RecordedRequest &request, const Json &store) {
  const Json user = signedInUser(request, store);
  return user.is_object() && user.value("name", Json()).is_string()
             ? user["name"].get<std::string>()
             : std::string("Restaurant");
}

Json supportListRow(const Json &ticket) {
  Json row = ticket;
  row.erase("messages");
  return row;
}

std::string supportContentType(const std::string &path) {
  const std::string name = lowered(path);
  const auto ends = [&name](const char *suffix) {
    const std::string s(suffix);
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".png")) return "image/png";
  if (ends(".webp")) return "image/webp";
  if (ends(".gif")) return "image/gif";
  if (ends(".bmp")) return "image/bmp";
  return "application/octet-stream";
}

} // namespace

void addDemoSupportTickets(Json &store) {
  Json &tickets = supportTickets(store);
  tickets.push_back(Json::parse(R"({
    "id": 1, "subject": "Receipt printer prints blank pages", "department": "technical",
    "priority": "high", "status": "in_progress", "messageCount": 3, "tenantUnread": true,
    "createdAt": "2025-05-30T09:10:00.000000Z", "lastMessageAt": "2025-05-31T11:20:00.000000Z",
    "messages": [
      {"id": 1, "authorType": "tenant", "authorName": "Rahim Uddin",
       "body": "Since this morning the counter printer feeds blank paper after every sale.",
       "attachments": [], "createdAt": "2025-05-30T09:10:00.000000Z"},
      {"id": 2, "authorType": "support", "authorName": "Kordal Support",
       "body": "Thanks! Is the paper roll thermal side up? Please send a photo of the roll.",
       "attachments": [], "createdAt": "2025-05-30T10:02:00.000000Z"},
      {"id": 3, "authorType": "tenant", "authorName": "Rahim Uddin",
       "body": "Flipped the roll and it prints again. Thank you!",
       "attachments": [], "createdAt": "2025-05-31T11:20:00.000000Z"}
    ]})"));
  tickets.push_back(Json::parse(R"({
    "id": 2, "subject": "Invoice for May shows two branches", "department": "billing",
    "priority": "normal", "status": "pending", "messageCount": 1, "tenantUnread": false,
    "createdAt": "2025-06-01T08:00:00.000000Z", "lastMessageAt": "2025-06-01T08:00:00.000000Z",
    "messages": [
      {"id": 4, "authorType": "tenant", "authorName": "Rahim Uddin",
       "body": "We closed the Banani branch in April but the May invoice still lists it.",
       "attachments": [], "createdAt": "2025-06-01T08:00:00.000000Z"}
    ]})"));
  tickets.push_back(Json::parse(R"({
    "id": 3, "subject": "Add split bills by seat", "department": "feature",
    "priority": "low", "status": "resolved", "messageCount": 2, "tenantUnread": false,
    "createdAt": "2025-05-20T15:30:00.000000Z", "lastMessageAt": "2025-05-22T09:00:00.000000Z",
    "messages": [
      {"id": 5, "authorType": "tenant", "authorName": "Nusrat Jahan",
       "body": "Could the POS split a bill by seat number?",
       "attachments": [], "createdAt": "2025-05-20T15:30:00.000000Z"},
      {"id": 6, "authorType": "support", "authorName": "Kordal Support",
       "body": "Seat splitting is now on the roadmap. We will let you know when it ships.",
       "attachments": [], "createdAt": "2025-05-22T09:00:00.000000Z"}
    ]})"));
  store["counters"]["supportMessages"] = 6;
}

void installSupportRoutes(FakeApi &api) {
  api.tenantRoute("GET", "/api/tenant/support/tickets", [](const RecordedRequest &, Json &store) {
    Json rows = Json::array();
    for (const Json &ticket : supportTickets(store)) rows.push_back(supportListRow(ticket));
    if (store.value("supportTicketsAsData", false)) return Reply::json(Json{{"data", rows}});
    return Reply::json(rows);
  });
  api.tenantRoute("GET", "/api/tenant/support/tickets/{id}",
                  [](const RecordedRequest &request, Json &store) {
                    const Json *ticket = rowById(supportTickets(store), supportPathId(request));
                    if (!ticket) return Reply::error(404, "Ticket not found.");
                    return Reply::json(*ticket);
                  });
  api.tenantRoute(
      "POST", "/api/tenant/support/tickets", [](const RecordedRequest &request, Json &store) {
        const Json body = request.json();
        const std::string subject = supportText(body, "subject");
        if (supportBlank(subject)) return Reply::error(422, "The subject field is required.");
        const std::string message = supportText(body, "message");
        if (supportBlank(message)) return Reply::error(422, "The message field is required.");
        Json &tickets = supportTickets(store);
        long long id = 0;
        for (const Json &t : tickets) id = std::max(id, integer(t.value("id", Json())));
        const std::string now = apiTimestamp();
        const std::string department = supportText(body, "department");
        const std::string priority = supportText(body, "priority");
        Json first{{"id", nextId(store, "supportMessages")},      {"authorType", "tenant"},
                   {"authorName", supportAuthor(request, store)}, {"body", message},
                   {"attachments", supportAttachmentsOf(body)},   {"createdAt", now}};
        Json ticket{{"id", id + 1},
                    {"subject", subject},
                    {"department", department.empty() ? "general" : department},
                    {"priority", priority.empty() ? "normal" : priority},
                    {"status", "pending"},
                    {"messageCount", 1},
                    {"tenantUnread", false},
                    {"createdAt", now},
                    {"lastMessageAt", now},
                    {"messages", Json::array({first})}};
        tickets.insert(tickets.begin(), ticket);
        return Reply::json(supportListRow(ticket), 201);
      });
  api.tenantRoute("POST", "/api/tenant/support/tickets/{id}/messages",
                  [](const RecordedRequest &request, Json &store) {
                    Json *ticket = rowById(supportTickets(store), supportPathId(request));
                    if (!ticket) return Reply::error(404, "Ticket not found.");
                    const Json body = request.json();
                    const Json attachments = supportAttachmentsOf(body);
                    const std::string message = supportText(body, "message");
                    if (supportBlank(message) && attachments.empty())
                      return Reply::error(422, "The message field is required.");
                    const std::string now = apiTimestamp();
                    Json row{{"id", nextId(store, "supportMessages")},
                             {"authorType", "tenant"},
                             {"authorName", supportAuthor(request, store)},
                             {"body", message},
                             {"attachments", attachments},
                             {"createdAt", now}};
                    (*ticket)["messages"].push_back(row);
                    (*ticket)["messageCount"] = (*ticket)["messages"].size();
                    (*ticket)["lastMessageAt"] = now;
                    // A reply reopens a resolved ticket.
                    if (ticket->value("status", "") == "resolved") (*ticket)["status"] = "pending";
                    return Reply::json(row, 201);
                  });
  api.tenantRoute(
      "POST", "/api/tenant/support/attachments", [](const RecordedRequest &request, Json &store) {
        const FormPart *file = nullptr;
        for (const FormPart &part : request.formParts)
          if (part.name == "file" && !part.fileName.empty()) file = &part;
        if (!file) return Reply::error(422, "The file field is required.");
        const long long n = nextId(store, "supportUploads");
        std::string safe = file->fileName;
        std::replace_if(
            safe.begin(), safe.end(),
            [](char c) { return !(std::isalnum(static_cast<unsigned char>(c)) || c == '.'); }, '_');
        const std::string path = "support/" + std::to_string(n) + "-" + safe;
        if (!store["supportUploads"].is_array()) store["supportUploads"] = Json::array();
        store["supportUploads"].push_back(Json{{"path", path},
                                               {"fileName", file->fileName},
                                               {"contentType", file->contentType},
                                               {"size", file->content.size()}});
        store["supportFiles"][path] =
            Json::binary(std::vector<std::uint8_t>(file->content.begin(), file->content.end()));
        const std::string host = request.header("host");
        return Reply::json(Json{{"url", "http://" + host + "/storage/" + path},
                                {"path", path},
                                {"name", file->fileName},
                                {"size", file->content.size()},
                                {"width", nullptr},
                                {"height", nullptr}},
                           201);
      });
  api.route("GET", "/storage/support/*", [](const RecordedRequest &request, Json &store) {
    const std::string path = request.path.substr(std::string("/storage/").size());
    const auto files = store.find("supportFiles");
    if (files == store.end() || !files->is_object()) return Reply::error(404, "Not found.");
    const auto file = files->find(path);
    if (file == files->end() || !file->is_binary()) return Reply::error(404, "Not found.");
    const auto &bytes = file->get_binary();
    Reply reply;
    reply.body.assign(bytes.begin(), bytes.end());
    reply.contentType = supportContentType(path);
    return reply;
  });
}

} // namespace kordal::fake::detail
