# serve.ps1 REQUESTS REPLIES DIR: runs each script named by a line of the
# pipe REQUESTS, with the environment in that name followed by ".env"
# (NUL-separated NAME=VALUE), in DIR, and answers each with a line on the
# pipe REPLIES. (A variable set empty is unset: .NET holds no empty one. The
# hook takes an empty EDITOR as an unset one anyway.) The script's text runs
# in a second runspace, on this console, as the console runs a line typed
# at its prompt: what it runs is the prompt's, not a script's, and its
# output and errors are written as there.
param($FenkRequests, $FenkReplies, $FenkDir)
$FenkIn = [IO.StreamReader]::new($FenkRequests)
$FenkOut = [IO.StreamWriter]::new($FenkReplies)
$FenkOut.AutoFlush = $true
$FenkEnv = [Environment]::GetEnvironmentVariables()
$FenkSpace = [runspacefactory]::CreateRunspace($Host)
$FenkSpace.Open()
# (run in the runspace) FenkReset: undoes what a case changed.
$FenkReset = @'
Set-StrictMode -Off
$ErrorActionPreference = 'Continue'
$PSNativeCommandUseErrorActionPreference = $false
$ExecutionContext.SessionState.InvokeCommand.LocationChangedAction = $null
Remove-Item Function:dir, Alias:d -Force -ErrorAction Ignore
Set-Alias -Name dir -Value Get-ChildItem -Option AllScope -Scope Global -Force
while ((Get-Location -Stack).Count) { Pop-Location }
Set-Location -LiteralPath $args[0]
Remove-Variable LASTEXITCODE -Scope Global -ErrorAction Ignore
$Error.Clear()
'@
# FenkRun TEXT [ARG]: runs TEXT in the runspace, its output and errors
# written to the console.
function FenkRun($Text, $Arg) {
    $p = [powershell]::Create()
    $p.Runspace = $FenkSpace
    $null = $p.AddScript($Text).AddArgument($Arg).AddCommand('Out-Default')
    $p.Commands.Commands[0].MergeMyResults('Error', 'Output')
    try {
        $p.Invoke()
    } catch {
        $e = $_.Exception
        while ($e -is [Management.Automation.MethodInvocationException] -and $e.InnerException) { $e = $e.InnerException }
        $r = if ($e -is [Management.Automation.IContainsErrorRecord]) { $e.ErrorRecord } else { $_ }
        Write-Error -ErrorRecord $r -ErrorAction Continue
    } finally {
        $p.Dispose()
    }
}
while ($null -ne ($FenkScript = $FenkIn.ReadLine())) {
    foreach ($k in @([Environment]::GetEnvironmentVariables().Keys) + $FenkEnv.Keys) {
        [Environment]::SetEnvironmentVariable($k, $FenkEnv[$k])
    }
    $FenkVars = [IO.File]::ReadAllText("$FenkScript.env").Split([char]0)
    foreach ($v in $FenkVars -ne '') {
        $k, $x = $v.Split('=', 2)
        [Environment]::SetEnvironmentVariable($k, $x)
    }
    FenkRun $FenkReset $FenkDir
    FenkRun ([IO.File]::ReadAllText($FenkScript))
    $FenkOut.WriteLine('done')
}
