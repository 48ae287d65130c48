// plughost's describe lines for the listing plug-in's guide mode: the
// sources the guide setting names, the map, and which of the map's tags
// the guides feed today and tomorrow (one read of each source now, one
// after another).
#ifndef HOST_DESCRIBE_GUIDE_H
#define HOST_DESCRIBE_GUIDE_H

#include "ruutix/xmltv/guide_settings.h"

// The entries of XmltvSource that are not read: those that name no guide,
// and those past the cap on sources.
void DescribeSourcesNotRead(const ruutix::GuideSettings& guide, bool show);

// Preconditions: guide.on.
void DescribeGuide(const ruutix::GuideSettings& guide, bool show);

#endif
