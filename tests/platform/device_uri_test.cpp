#include "platform/device_uri.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace sheafwork {
namespace {

TEST(StripUserInfoTest, RemovesUserAndPasswordFromTheAuthority) {
  const std::pair<std::string, std::string> cases[] = {
      {"ipp://user:pw@host/q", "ipp://host/q"},
      {"smb://DOMAIN;jean:secret@server/Traceur A0", "smb://server/Traceur A0"},
      {"ipps://alice@printer.example:631/ipp/print", "ipps://printer.example:631/ipp/print"},
      // A password with a bare "@" in it must not leave its tail behind.
      {"smb://jean:p@ss@server/share", "smb://server/share"},
      // The authority ends at the query or the fragment too.
      {"ipp://user@host?waitjob=false", "ipp://host?waitjob=false"},
      {"ipp://user@host#x", "ipp://host#x"},
      {"lpd://user:pw@host", "lpd://host"},
      {"ipp://@host/q", "ipp://host/q"},
  };
  for (const auto& [uri, expected] : cases) {
    EXPECT_EQ(StripUserInfo(uri), expected) << uri;
  }
}

TEST(StripUserInfoTest, LeavesEverythingElseAlone) {
  const std::string unchanged[] = {
      "ipp://host/q",
      "socket://192.168.1.5:9100",
      "usb://HP/DesignJet%20T650?serial=CN1234",
      // "@" outside the authority is part of the queue name or a parameter.
      "ipp://host/q@floor2",
      "lpd://host/queue?user=a@b",
      "ipp://host#team@site",
      // No authority at all.
      "file:/path/to/out.plt",
      "file:/srv/user@site/out.plt",
      "mailto:user@example.org",
      "/dev/usb/lp0",
      // Not a scheme before the "://".
      "1ipp://user@host/q",
      "a/b://user@host/q",
      "",
  };
  for (const std::string& uri : unchanged) {
    EXPECT_EQ(StripUserInfo(uri), uri) << uri;
  }
}

}  // namespace
}  // namespace sheafwork
