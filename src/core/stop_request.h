#pragma once
// The request that ends the worker thread's waits. stopAIThread raises it
// before joining the worker and lowers it once the worker is gone; every wait
// of the worker on the main thread (a move animation, a dialog, floating
// texts, a sea battle, a pause) polls it and returns early while it is set.
// Readable from every library, written only by the thread start and stop.
namespace vsk {

bool workerStopRequested();
void setWorkerStopRequested(bool requested);

}  // namespace vsk
