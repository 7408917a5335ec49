// `tabrix author`: a new question from a start and model workbook pair, an edited question,
// or suggestions of what to record.
#include "tools/author_command.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "OptTopic/Tabrix/OptCatalog.h"
#include "tools/author_output.h"
#include "tools/author_session.h"
#include "tools/author_weights.h"
#include "tools/author_suggest.h"

namespace {

using nlohmann::json;

// Turns a parsed command line into a saved question file, or hands over to Suggest. Author parses
// all operations first, then starts a session for a new or an existing question, captures the
// operations one by one, works out the weights and saves last. A refused operation returns before
// the save, so no partly recorded question is written by it. Failures, returned or thrown, end in
// Fail, which picks the form of the message and passes the exit code on.
struct Recorded {
  std::string request;
  CaptureReport report;
  std::optional<int> weight;
};

void PrintOperation(const Recorded& r, int number) {
  std::fprintf(AuthorOut(), "%d. %s\n   stored 0x%08X: %s\n", number, r.request.c_str(), static_cast<unsigned>(r.report.code),
              r.report.text.c_str());
  if (!r.report.unchanged.empty()) std::fprintf(AuthorOut(), "   unchanged: %s\n", r.report.unchanged.c_str());
}

// With --json the error goes to the output stream as an object with an empty operations list, so a
// caller can parse failure and success alike. The code is returned unchanged, which allows "return
// Fail(...)".
int Fail(bool asJson, const std::string& why, int code) {
  if (asJson) std::fprintf(AuthorOut(), "%s\n", json{{"out", nullptr}, {"operations", json::array()}, {"error", why}}.dump().c_str());
  else std::fprintf(stderr, "tabrix author: %s\n", why.c_str());
  return code;
}

std::vector<OpRequest> ParseOps(const AuthorOptions& options, const COptCatalog& catalog, std::string& error) {
  std::vector<OpRequest> requests;
  for (const std::string& text : options.ops) {
    OpRequest request;
    // An empty list can also mean that no --op was given, so the caller has to look at error to
    // tell the two apart.
    if (!ParseOpRequest(text, catalog, request, error)) return {};
    requests.push_back(request);
  }
  // Opening a workbook comes before anything else is done in it.
  std::stable_partition(requests.begin(), requests.end(), [](const OpRequest& s) { return s.code == 0x01000001; });
  return requests;
}

// The weights of the saved question: kept as stored for an edit that adds and drops nothing,
// otherwise the given ones and the rest shared.
std::vector<int> WeightsOf(const AuthorSession& session, const AuthorOptions& options, const std::vector<Recorded>& added) {
  std::vector<std::optional<int>> given;
  const std::vector<int> stored = session.StoredWeights();
  // The stored weights are read after the drops and captures, and the new operations are taken to
  // be at the end. With five stored and two added, the first three are the kept ones.
  const size_t kept = stored.size() - added.size();
  const bool reshare = !added.empty() || !options.drops.empty();
  // Kept weights lose their value when the set of operations changes. Stored 40 and 60 stay as
  // they are in a plain edit, but with one operation added at weight 30 the list becomes unset,
  // unset, 30, and ShareWeights fills the gaps.
  for (size_t i = 0; i < kept; ++i) given.push_back(reshare ? std::nullopt : std::optional<int>(stored[i]));
  for (const Recorded& r : added) given.push_back(r.weight);
  return ShareWeights(given);
}

// Lists the added operations only, while weights covers the whole question. That is why kept is
// the offset: with three kept, the second added operation has weights[4].
json Report(const std::string& out, const std::vector<Recorded>& added, const std::vector<int>& weights, size_t kept) {
  json operations = json::array();
  for (size_t i = 0; i < added.size(); ++i) {
    const CaptureReport& r = added[i].report;
    operations.push_back({{"op", added[i].request},
                          {"code", r.code},
                          {"text", r.text},
                          {"weight", weights[kept + i]},
                          {"unchanged", r.unchanged.empty() ? json(nullptr) : json(r.unchanged)}});
  }
  return {{"out", out}, {"operations", operations}, {"weights", weights}, {"error", nullptr}};
}

int Author(const AuthorOptions& options) {
  std::string error;
  const std::vector<OpRequest> requests = ParseOps(options, COptCatalog(), error);
  // Checked before a session exists, so a mistyped operation costs no work and counts as a usage
  // error.
  if (!error.empty()) return Fail(options.json, error, 2);
  AuthorSession session;
  // ParseOps has moved opening operations to the front, so looking at the first request is enough.
  const bool opening = !requests.empty() && requests.front().code == 0x01000001;
  if (options.mode == AuthorOptions::Mode::kEdit) {
    session.StartEdit(options.edit, options.model.empty() ? std::nullopt : std::optional<std::string>(options.model));
    std::vector<int> drops = options.drops;
    // Numbers are dropped from the highest down, because each removal shifts those behind it. The
    // drops 2, 5, 2 become 5, 2 and remove indexes 4 and 1. Sorting also brings duplicates
    // together, as unique requires.
    std::sort(drops.rbegin(), drops.rend());
    drops.erase(std::unique(drops.begin(), drops.end()), drops.end());
    for (int n : drops) session.Drop(n - 1);
  } else {
    session.StartNew(options.start, options.model, opening);
  }
  std::vector<Recorded> added;
  for (const OpRequest& request : requests) {
    Recorded r{request.text, session.Capture(request), request.weight};
    // Text mode has already printed the earlier operations at this point, though none of them has
    // been saved.
    if (!r.report.stored) return Fail(options.json, "--op " + request.text + ": " + r.report.message, 1);
    added.push_back(r);
    // The count after the capture is the number of the new operation within the question,
    // including those kept by an edit.
    if (!options.json) PrintOperation(r, session.Workspace().GetCount());
  }
  const std::vector<int> weights = WeightsOf(session, options, added);
  session.Save(weights, options.description, options.descriptionIsRtf, options.out);
  const size_t kept = weights.size() - added.size();
  if (options.json) {
    std::fprintf(AuthorOut(), "%s\n", Report(options.out, added, weights, kept).dump().c_str());
  } else {
    std::string list;
    // Joins the weights so that they read as a sum, such as 40+60.
    for (int w : weights) list += (list.empty() ? "" : "+") + std::to_string(w);
    std::fprintf(AuthorOut(), "saved %s: %zu operations, weights %s\n", options.out.c_str(), weights.size(), list.c_str());
  }
  return 0;
}

}  // namespace

int RunAuthor(const std::vector<std::string>& args) {
  AuthorOptions options;
  std::string error;
  if (!ParseAuthorOptions(args, options, error)) {
    // An empty error with a failed parse prints just the hint below.
    if (!error.empty()) std::fprintf(stderr, "tabrix author: %s\n", error.c_str());
    std::fputs("Run 'tabrix author --help' for the options.\n", stderr);
    return 2;
  }
  AuthorOut();
  int code = 1;
  try {
    code = options.mode == AuthorOptions::Mode::kSuggest ? Suggest(options) : Author(options);
  } catch (const AuthorFailure& failure) {
    code = Fail(options.json, failure.why, 1);
  } catch (const std::runtime_error& failure) {
    code = Fail(options.json, failure.what(), 1);
  }
  // Reached after success and after a caught failure alike, so buffered output is written out
  // before the exit code is returned.
  std::fflush(AuthorOut());
  return code;
}
