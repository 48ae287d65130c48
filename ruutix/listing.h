// RunMeInBackground's two stages: the refresh stage (fetch and scrape the
// listing pages into channel records) and the formatting stage (lay the
// records out into the text the host shows).
#ifndef RUUTIX_LISTING_H
#define RUUTIX_LISTING_H

namespace ruutix {

// Runs the refresh stage when its interval has run out, then the formatting
// stage, and returns ResultText. Arguments are never null.
const char* RunListing(const char* row_count, const char* file_output, const char* links,
                       const char* row_template, const char* layout);

// The answer of ProgressBar for a channel tag. Never null.
const char* ProgressBarText(const char* tag);

}  // namespace ruutix

#endif
