/*
 * Builds fault descriptions and turns them into replies. A redirect fault is a 302 whose body
 * field carries the target path; redirectReply puts that path both in a Location header and in a
 * small link page. trickleAfterApply stores a per-byte delay that sendTrickled uses to stream a
 * reply one byte per provider call.
 */
#include "support/fake_api/fake_api_faults.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace kordal::fake {

Fault Fault::redirect(std::string path, int times) {
  Fault f;
  f.kind = Kind::Redirect;
  f.status = 302;
  f.body = std::move(path);
  f.times = times;
  return f;
}

Fault Fault::trickleAfterApply(int msPerByte, int times) {
  Fault f;
  f.kind = Kind::TrickleAfterApply;
  f.delayMs = msPerByte;
  f.times = times;
  return f;
}

Reply redirectReply(const Fault &fault) {
  Reply reply;
  reply.status = fault.status;
  reply.contentType = "text/html";
  reply.body = "<html><body><a href=\"" + fault.body + "\">Log in</a></body></html>";
  reply.headers.emplace_back("Location", fault.body);
  return reply;
}

void sendTrickled(httplib::Response &res, const Reply &reply, int msPerByte,
                  std::function<bool(int)> wait) {
  res.status = reply.status;
  for (const auto &[name, value] : reply.headers) res.set_header(name, value);
  auto body = std::make_shared<std::string>(reply.body);
  // The delay is at least 1 ms. Each provider call writes the single byte at offset, and a true
  // result from wait ends the stream.
  const int ms = std::max(msPerByte, 1);
  res.set_content_provider(
      body->size(), reply.contentType.c_str(),
      [body, ms, wait = std::move(wait)](size_t offset, size_t, httplib::DataSink &sink) {
        if (wait(ms)) return false;
        return sink.write(body->data() + offset, 1);
      });
}

} // namespace kordal::fake
