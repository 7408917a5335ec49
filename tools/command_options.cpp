// getopt_long over a vector of arguments.
#include "tools/command_options.h"

#include <getopt.h>

#include <cstdio>

bool ParseCommandLine(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<OptionDef>& defs, const OptionHandler& handle,
                      std::vector<std::string>& operands) {
  std::vector<std::string> storage{program};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);

  // A leading ':' is not used: getopt writes its own GNU messages.
  std::string shorts;
  std::vector<option> longs;
  for (size_t i = 0; i < defs.size(); ++i) {
    const OptionDef& s = defs[i];
    longs.push_back({s.name, s.takesValue ? required_argument : no_argument, nullptr,
                     static_cast<int>(256 + i)});
    if (s.shortName != 0) {
      shorts += s.shortName;
      if (s.takesValue) shorts += ':';
    }
  }
  longs.push_back({nullptr, 0, nullptr, 0});

  optind = 0;  // a fresh scan, also when an earlier one was made in this process
  opterr = 1;
  const int argc = static_cast<int>(storage.size());
  for (;;) {
    const int c = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr);
    if (c == -1) break;
    if (c == '?' || c == ':') return false;
    const OptionDef* def = nullptr;
    if (c >= 256) {
      def = &defs[static_cast<size_t>(c - 256)];
    } else {
      for (const OptionDef& s : defs) {
        if (s.shortName == c) def = &s;
      }
    }
    if (def == nullptr) return false;
    const std::string error = handle(def->name, def->takesValue && optarg ? optarg : "");
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
      return false;
    }
  }
  // getopt_long has moved the operands behind the options in argv (not in storage).
  for (int i = optind; i < argc; ++i) operands.push_back(argv[static_cast<size_t>(i)]);
  return true;
}
