// The refresh stage of RunMeInBackground: when the refresh interval has run
// out, reads the call's parameters into the listing settings, fetches the
// listing pages of the selected channels and rebuilds their records.
#ifndef RUUTIX_REFRESH_H
#define RUUTIX_REFRESH_H

namespace ruutix {

// Runs the stage when it is due. Arguments are never null.
void RefreshIfDue(const char* row_count, const char* file_output, const char* links,
                  const char* row_template, const char* layout);

}  // namespace ruutix

#endif
