#pragma once

namespace platform {

/// Tells the platform that a records file was saved. On disk the save is already durable;
/// in the browser the records folder lives in memory and is copied to IndexedDB here (one
/// transaction, so the copy is as atomic as the rename it follows).
void records_saved();

}  // namespace platform
