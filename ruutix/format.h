// The formatting stage of RunMeInBackground: at most once per clock minute,
// lays the selected channels' records out into ResultText (or the output
// file) and leaves each slot's current start and end times.
#ifndef RUUTIX_FORMAT_H
#define RUUTIX_FORMAT_H

namespace ruutix {

void FormatIfDue();

}  // namespace ruutix

#endif
