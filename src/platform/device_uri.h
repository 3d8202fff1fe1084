#pragma once
// Device URIs as the print service reports them.

#include <string>
#include <string_view>

namespace sheafwork {

/// The URI without the user information of its authority ("user:password@"
/// in "smb://user:password@host/queue"), so that it can be shown or logged.
/// Everything up to the last "@" of the authority goes, so a password with a
/// bare "@" in it goes too; an "@" in the path, query or fragment stays. A
/// text that has no "scheme://" authority is returned unchanged.
std::string StripUserInfo(std::string_view uri);

}  // namespace sheafwork
