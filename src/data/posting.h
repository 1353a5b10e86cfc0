#pragma once
// The one shape of every posting: take the write lock, check, write.
//
//   Outcome customers::updateCustomer(Database& db, const CustomerDraft& d) {
//       return posting::run(db, msg::updateFailed(), [&]() -> Outcome {
//           if (nameTaken(db, d.khmc, d.khcode))          // checked under the lock
//               return Outcome::failure(msg::nameExists());
//           if (db.exec(update, params) == 0)
//               return Outcome::failure(msg::notFound());
//           return Outcome::success();
//       });
//   }
//
// run() opens a write transaction (BEGIN IMMEDIATE, so the write lock is held
// from the first check on and another workstation cannot change the answer
// before the write), runs the body, and commits only when the body returns
// success; a failure the body returns rolls everything back. A database
// error anywhere rolls back as well: its driver text goes to the log and the
// person sees the posting's own failure message. A posting cut short before
// anything was stored (PostingInterrupted: the write lock stayed taken by
// another workstation longer than the lock wait, or the person gave up
// waiting for it) shows its own words. A
// numbering error (the month's numbers used up) is shown as it is; an amount that no longer fits
// (DecimalOverflow) rolls back with decimalOverflowText(). Postings nest: an inner
// posting joins the outer transaction, and its failure dooms the outer one.

#include "data/database.h"
#include "data/log.h"
#include "data/money.h"
#include "data/numbering.h"
#include "data/outcome.h"
#include "data/transaction.h"

namespace posting {

template <class Body>
auto run(Database& db, const QString& failureMessage, Body&& body) -> decltype(body()) {
    using Result = decltype(body());
    try {
        WriteTransaction tx(db);
        Result result = body();
        if (result.ok)
            tx.commit();
        return result;
    } catch (const PostingInterrupted& e) {
        return Result::failure(e.message());
    } catch (const NumberingError& e) {
        return Result::failure(e.message());
    } catch (const DecimalOverflow&) {
        return Result::failure(decimalOverflowText());
    } catch (const SqlError& e) {
        applog::sqlFailure(failureMessage, e);
        return Result::failure(failureMessage);
    }
}

}  // namespace posting
