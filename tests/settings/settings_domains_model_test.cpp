// The domain and API key rows, the domain input's cleaning and the badges.
#include "features/settings/model/settings_domains_model.h"

#include <gtest/gtest.h>

using namespace kordal;

namespace {

TEST(DomainInput, NormalizeDomain) {
  const struct {
    const char *input;
    const char *expected;
  } cases[] = {
      {"  Shop.Example.COM  ", "shop.example.com"},
      {"https://Order.Shapla.com/menu/today", "order.shapla.com"},
      {"HTTP://www.shapla.com.bd/", "www.shapla.com.bd"},
      {"shop .exam ple.com", "shop.example.com"},
      {"https://", ""},
      {"   ", ""},
      {"ftp://shapla.com", "ftp:"},
      {"shapla.com?x=1", "shapla.com?x=1"},
      {"https://http://shapla.com", "http:"},
  };
  for (const auto &c : cases) {
    // SCOPED_TRACE tags any failure with the input being checked, since every case runs inside one
    // test.
    SCOPED_TRACE(c.input);
    EXPECT_EQ(normalizeDomain(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected));
  }
}

// Both a numeric id (7) and a string id ("d-9") come back from idText as sent. Missing members
// fall back to status "pending", sslStatus "none" and isPrimary false.
TEST(DomainRows, ReadsDefaultsAndKeepsTheIdAsSent) {
  const Json answer = Json::parse(R"({
    "subdomainUrl": "https://shapla.kordal.app", "serverIp": "203.0.113.24",
    "domains": [
      {"id": 7, "domain": "shapla.com", "status": "active", "sslStatus": "issued",
       "isPrimary": true, "verifiedAt": "2025-05-20T10:15:00Z", "lastError": null},
      {"id": "d-9", "domain": "order.shapla.com"},
      "not an object",
      {"isPrimary": "true", "lastError": "DNS lookup failed", "verifiedAt": ""}
    ]})");
  const DomainsAnswer read = readDomains(answer);
  EXPECT_EQ(read.subdomainUrl, "https://shapla.kordal.app");
  EXPECT_EQ(read.serverIp, "203.0.113.24");
  // The non-object entry is not dropped: it still yields a row, so there are four rows, not three.
  ASSERT_EQ(read.rows.size(), 4);

  const DomainRow &live = read.rows[0];
  EXPECT_EQ(live.idText(), "7");
  EXPECT_TRUE(live.active());
  EXPECT_TRUE(live.isPrimary);
  EXPECT_EQ(live.verifiedAt, QStringLiteral("2025-05-20T10:15:00Z"));
  // A null lastError reads as no value, the same as a missing one.
  EXPECT_FALSE(live.lastError.has_value());

  const DomainRow &bare = read.rows[1];
  EXPECT_EQ(bare.idText(), "d-9");
  EXPECT_EQ(bare.status, "pending");
  EXPECT_EQ(bare.sslStatus, "none");
  EXPECT_FALSE(bare.isPrimary);
  EXPECT_FALSE(bare.verifiedAt.has_value());
  // A row left at the default "pending" status counts as needing DNS.
  EXPECT_TRUE(domainNeedsDns(bare));

  // This row comes from the string entry "not an object", so every member holds its default and
  // the id reads "0".
  const DomainRow &empty = read.rows[2];
  EXPECT_EQ(empty.idText(), "0");
  EXPECT_EQ(empty.domain, "");
  EXPECT_EQ(empty.status, "pending");

  // The string "true" is accepted as a primary flag, not only the JSON boolean.
  EXPECT_TRUE(read.rows[3].isPrimary);
  EXPECT_EQ(read.rows[3].lastError, QStringLiteral("DNS lookup failed"));
  // An empty verifiedAt is held as a present but empty string, unlike a missing one, which has no
  // value.
  EXPECT_EQ(read.rows[3].verifiedAt, QString());
}

TEST(DomainRows, OtherShapesGiveNothing) {
  // Null, an array, a bare string, or an object whose "domains" is not an array all give no rows
  // and empty address fields.
  for (const char *text : {"null", "[]", "\"x\"", R"({"domains": {"id": 1}})"}) {
    SCOPED_TRACE(text);
    const DomainsAnswer read = readDomains(Json::parse(text));
    EXPECT_TRUE(read.rows.isEmpty());
    EXPECT_EQ(read.subdomainUrl, "");
    EXPECT_EQ(read.serverIp, "");
  }
}

// Status matching is case-sensitive: "Active" and "" fall to the same "Awaiting DNS" neutral badge
// as "pending". For certificates, "none" and "pending" share one muted badge.
TEST(DomainBadges, StatusAndCertificate) {
  const struct {
    const char *value;
    const char *en;
    const char *bn;
    DomainTone tone;
  } statuses[] = {
      {"active", "Live", "লাইভ", DomainTone::success},
      {"verifying", "Verifying", "যাচাই হচ্ছে", DomainTone::info},
      {"failed", "Failed", "ব্যর্থ", DomainTone::danger},
      {"pending", "Awaiting DNS", "DNS-এর অপেক্ষায়", DomainTone::neutral},
      {"Active", "Awaiting DNS", "DNS-এর অপেক্ষায়", DomainTone::neutral},
      {"", "Awaiting DNS", "DNS-এর অপেক্ষায়", DomainTone::neutral},
  };
  for (const auto &c : statuses) {
    SCOPED_TRACE(c.value);
    const DomainBadge badge = domainStatusBadge(QString::fromUtf8(c.value));
    EXPECT_STREQ(badge.text.en, c.en);
    EXPECT_STREQ(badge.text.bn, c.bn);
    EXPECT_EQ(badge.tone, c.tone);
  }
  const struct {
    const char *value;
    const char *en;
    const char *bn;
    DomainTone tone;
  } certificates[] = {
      {"issued", "SSL ✓", "SSL ✓", DomainTone::success},
      {"error", "SSL error", "SSL ত্রুটি", DomainTone::warning},
      {"none", "SSL pending", "SSL অপেক্ষমাণ", DomainTone::muted},
      {"pending", "SSL pending", "SSL অপেক্ষমাণ", DomainTone::muted},
  };
  for (const auto &c : certificates) {
    SCOPED_TRACE(c.value);
    const DomainBadge badge = domainSslBadge(QString::fromUtf8(c.value));
    EXPECT_STREQ(badge.text.en, c.en);
    EXPECT_STREQ(badge.text.bn, c.bn);
    EXPECT_EQ(badge.tone, c.tone);
  }
}

// Only pending, verifying and failed need DNS; "paused", which no status badge names, does not.
TEST(DomainRows, DnsStatusesAndAddresses) {
  const struct {
    const char *status;
    bool needsDns;
  } cases[] = {{"pending", true},
               {"verifying", true},
               {"failed", true},
               {"active", false},
               {"paused", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.status);
    DomainRow row;
    row.status = QString::fromUtf8(c.status);
    EXPECT_EQ(domainNeedsDns(row), c.needsDns);
  }
  EXPECT_EQ(domainWebAddress("shapla.com"), "https://shapla.com");
  EXPECT_EQ(domainWebAddress("https://shapla.com"), "https://shapla.com");
  EXPECT_EQ(domainWebAddress("http://shapla.com"), "http://shapla.com");
  EXPECT_EQ(domainWebAddress("HTTPS://shapla.com"), "https://HTTPS://shapla.com");
}

TEST(DomainRows, DnsInstructions) {
  // Non-string instructions are turned into text, so 2 becomes "2" and true becomes "true".
  EXPECT_EQ(dnsInstructions(Json::parse(R"({"dns": {"instructions": ["Add A", 2, true]}})")),
            (QStringList{"Add A", "2", "true"}));
  // A missing "dns", a "dns" that is not an object, non-array instructions, or an empty array all
  // give an empty list.
  for (const char *text : {R"({})", R"({"dns": "x"})", R"({"dns": {"instructions": "x"}})",
                           R"({"dns": {"instructions": []}})"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(dnsInstructions(Json::parse(text)).isEmpty());
  }
}

// Only snake_case members are read. The third row's camelCase keys are ignored, so it has no
// prefix, no last use, and is not revoked.
TEST(ApiKeyRows, ReadsSnakeCaseMembersOnly) {
  const QList<ApiKeyRow> rows = readApiKeys(Json::parse(R"({"data": [
      {"id": 7, "name": "Website", "key_prefix": "kd_4f2a", "last_used_at": "2025-06-01T08:00:00Z",
       "revoked_at": "", "created_at": "2025-05-01T08:00:00Z"},
      {"id": "8", "name": "Zapier", "revoked_at": "2025-06-02T09:00:00Z"},
      {"id": 9, "keyPrefix": "kd_x", "lastUsedAt": "2025-06-01", "revokedAt": "2025-06-02"},
      3
    ]})"));
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0].id, 7);
  EXPECT_EQ(rows[0].keyPrefix, "kd_4f2a");
  EXPECT_EQ(rows[0].lastUsedAt, QStringLiteral("2025-06-01T08:00:00Z"));
  EXPECT_FALSE(rows[0].revoked());
  EXPECT_EQ(rows[1].id, 8);
  // The string id "8" is read as the number 8. A non-empty revoked_at marks the key revoked, while
  // the empty one in row 0 does not.
  EXPECT_TRUE(rows[1].revoked());
  EXPECT_FALSE(rows[1].lastUsedAt.has_value());
  EXPECT_FALSE(rows[1].createdAt.has_value());
  EXPECT_EQ(rows[2].keyPrefix, "");
  EXPECT_FALSE(rows[2].lastUsedAt.has_value());
  EXPECT_FALSE(rows[2].revoked());
  // The bare number 3 in the array still becomes a row, with id 0 and an empty name.
  EXPECT_EQ(rows[3].id, 0);
  EXPECT_EQ(rows[3].name, "");

  // The answer must be an object with a "data" array; a top-level array, a "data" object, null, or
  // {} all give nothing.
  for (const char *text : {"null", R"([{"id": 1}])", R"({"data": {"id": 1}})", R"({})"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(readApiKeys(Json::parse(text)).isEmpty());
  }
}

} // namespace
