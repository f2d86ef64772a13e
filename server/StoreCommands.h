#pragma once

#include <string>

#include "db/JsonTreeStore.h"

namespace levelshare {

/// The subcommands of levelshare-server that work on its store and stop: export, import and remove of shared
/// levels. Each returns what it did, as a line for the operator, or throws CommandError (nothing changed).
class StoreCommands {
public:
    /// A subcommand that could not be done; its text says why, in one line.
    class CommandError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// Writes the custom-levels tree to file as JSON ({} when there are none), whole or not at all.
    static std::string Export(engine::db::JsonTreeStore& store, const std::string& file);
    /// Stores the levels of file (a custom-levels tree, as Export writes it), replacing those of the same keys, in
    /// one transaction: every level is checked as a request's write is (the uploaded form, and a verified mark
    /// kept only when its proof wins), and one refused level stores none.
    static std::string Import(engine::db::JsonTreeStore& store, const std::string& file);
    /// Removes the shared level key, which the server's API never does.
    static std::string Remove(engine::db::JsonTreeStore& store, const std::string& key);
    /// Gives a new store the game's sample levels (keys "sample-<name>", owned by nobody, so no device can change
    /// them), so a new server's online list is never empty; the number written. A store is seeded once: levels
    /// removed later do not come back, and a store that holds levels already gets none.
    static std::size_t SeedSamples(engine::db::JsonTreeStore& store);
};

}  // namespace levelshare
