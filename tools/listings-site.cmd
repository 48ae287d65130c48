@echo off
rem Starts the listings site on this desktop with your XMLTV listings, for Ruutix.
rem Edit XMLTV below: the path of your XMLTV file (.xml or .xml.gz) or the
rem http(s) address of a guide feed. The site listens on 127.0.0.1:18080 and
rem runs until you log off; pythonw runs it without a window.
rem   listings-site.cmd --stop   stops the running site (through the secret it
rem                              keeps in listings-site.stop beside this file).
rem Errors and notes go to listings-site.log beside this file.
setlocal
set XMLTV=%USERPROFILE%\Documents\tvopas.xml
set HERE=%~dp0
where pythonw >nul 2>nul
if errorlevel 1 (
  echo pythonw was not found: install Python from python.org and tick "Add python.exe to PATH".
  pause
  exit /b 1
)
if /i "%~1"=="--stop" goto stop
start "" pythonw "%HERE%listings_site.py" --xmltv "%XMLTV%" --port 18080 --lifetime 0 --channel-map "%HERE%channel-map.tsv"
endlocal
exit /b 0

:stop
python "%HERE%listings_site.py" --stop
exit /b %errorlevel%
