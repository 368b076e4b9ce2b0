/*
 * Spells the page's choices as a headless command line and has ParseHeadlessOptions turn it into a
 * profile, so the adapter name is not checked here.
 */
#include "frontends/web/page_choices.h"

#include <vector>

#include <qx415/frontends/headless/headless_options.h>

namespace qx415 {

bool ProfileForPage(const PageChoices& choices, const std::string& drive_root, Profile& profile,
                    std::string& error) {
  std::vector<std::string> args = {"--adapter", choices.adapter};
  args.emplace_back(choices.mouse ? "--mouse" : "--no-mouse");
  if (choices.pointing) args.emplace_back("--pointing");
  if (!drive_root.empty()) {
    args.emplace_back("--drive");
    args.push_back(drive_root);
  }
  HeadlessOptions options;
  // `profile` is assigned only after a successful parse, so a failure leaves the caller's value
  // untouched.
  if (!ParseHeadlessOptions(args, options, error)) return false;
  profile = options.profile;
  return true;
}

}  // namespace qx415
